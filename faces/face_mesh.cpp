#include "faces/face_mesh.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "faces/face_error.h"
#include "faces/mesh_folds.h"
#include "morph/editor_limits.h"
#include "morph/mesh_lattice.h"

namespace kavrell {
namespace {

using Complex = std::complex<double>;

Complex AsComplex(const Point32& p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

// The similarity transform p -> centreDst + factor (p - centreSrc) that
// carries the source landmarks onto the destination ones with the least
// squared error.
struct Similarity {
    Complex centreSrc;
    Complex centreDst;
    Complex factor;

    Complex operator()(Complex p) const { return centreDst + factor * (p - centreSrc); }
};

Similarity FitSimilarity(const FaceLandmarks& src, const FaceLandmarks& dst) {
    Similarity fit{{0, 0}, {0, 0}, {1, 0}};
    for (int32_t k = 0; k < LandmarkCount; ++k) {
        fit.centreSrc += AsComplex(src.points[static_cast<size_t>(k)]) / double{LandmarkCount};
        fit.centreDst += AsComplex(dst.points[static_cast<size_t>(k)]) / double{LandmarkCount};
    }
    Complex cross{0, 0};
    double spread = 0;
    for (int32_t k = 0; k < LandmarkCount; ++k) {
        const Complex a = AsComplex(src.points[static_cast<size_t>(k)]) - fit.centreSrc;
        const Complex b = AsComplex(dst.points[static_cast<size_t>(k)]) - fit.centreDst;
        cross += std::conj(a) * b;
        spread += std::norm(a);
    }
    if (spread > 0) fit.factor = cross / spread;
    return fit;
}

// The movement of every point of the source image towards the destination
// face.
class LandmarkMovement {
public:
    LandmarkMovement(const FaceLandmarks& src, const FaceLandmarks& dst, int32_t width, int32_t height)
        : fit_(FitSimilarity(src, dst)),
          faceWidth_(std::max(1, src.box.Width())),
          width_(width),
          height_(height) {
        for (int32_t k = 0; k < LandmarkCount; ++k) {
            const Complex s = AsComplex(src.points[static_cast<size_t>(k)]);
            landmarks_[static_cast<size_t>(k)] = s;
            leftOver_[static_cast<size_t>(k)] = AsComplex(dst.points[static_cast<size_t>(k)]) - fit_(s);
        }
    }

    Complex At(Complex p) const { return HeadMove(p) + LeftOver(p); }

private:
    // The whole head moves with the face. Outside the face the movement of
    // the face's edge falls off linearly along the ray from the face's
    // centre to the image border, where it ends: the ring between face and
    // border then stretches or shrinks evenly, the way that folds least.
    Complex HeadMove(Complex p) const {
        const Complex centre = fit_.centreSrc;
        const double fromCentre = std::abs(p - centre);
        const double faceRadius = 0.75 * faceWidth_;
        if (fromCentre <= faceRadius) return fit_(p) - p;
        const Complex direction = (p - centre) / fromCentre;
        double toBorder = std::numeric_limits<double>::infinity();
        auto exitAt = [&](double position, double step, double last) {
            if (step > 0) toBorder = std::min(toBorder, (last - position) / step);
            if (step < 0) toBorder = std::min(toBorder, -position / step);
        };
        exitAt(centre.real(), direction.real(), width_ - 1.0);
        exitAt(centre.imag(), direction.imag(), height_ - 1.0);
        if (toBorder <= fromCentre) return {0, 0};
        const Complex faceEdge = centre + faceRadius * direction;
        const double share = std::clamp((toBorder - fromCentre) / (toBorder - faceRadius), 0.0, 1.0);
        return share * (fit_(faceEdge) - faceEdge);
    }

    // Each landmark's own movement beyond the transform reaches its
    // neighbourhood; the background weight lets it fade to nothing far away.
    Complex LeftOver(Complex p) const {
        const double reach = 0.25 * faceWidth_;
        double weights = 0.2;
        Complex sum{0, 0};
        for (size_t k = 0; k < landmarks_.size(); ++k) {
            const double weight = std::exp(-std::norm(p - landmarks_[k]) / (2.0 * reach * reach));
            weights += weight;
            sum += weight * leftOver_[k];
        }
        return sum / weights;
    }

    Similarity fit_;
    double faceWidth_;
    int32_t width_;
    int32_t height_;
    std::array<Complex, LandmarkCount> landmarks_;
    std::array<Complex, LandmarkCount> leftOver_;
};

// Interior node lines along a side of the given length, about step apart,
// as many as the lattice can hold without folding.
int32_t LatticeCount(int32_t side, double step) {
    auto count = static_cast<int32_t>(
        std::clamp(std::lround(side / step) - 1, long{MinMeshCount}, long{MaxMeshCount}));
    while (count > MinMeshCount && int64_t{count} * LatticeStep(side, count) > side - 1 - MinNodeGap) --count;
    return count;
}

std::vector<Point32> MovedNodes(const std::vector<Point32>& lattice, const std::vector<Complex>& movement,
                                int32_t cols, int32_t rows, double strength) {
    std::vector<Point32> nodes = lattice;
    for (int32_t i = 1; i <= cols; ++i) {
        for (int32_t j = 1; j <= rows; ++j) {
            const size_t k = NodeIndex(i, j, rows);
            const Complex moved = AsComplex(lattice[k]) + strength * movement[k];
            nodes[k] = {static_cast<int32_t>(std::lround(moved.real())),
                        static_cast<int32_t>(std::lround(moved.imag()))};
        }
    }
    return nodes;
}

}  // namespace

FaceMesh FaceMeshFor(const FaceLandmarks& src, const FaceLandmarks& dst, int32_t width, int32_t height) {
    FaceMesh mesh;
    const double step = std::max(1.0, src.box.Width() / double{MeshStepsPerFace});
    mesh.cols = LatticeCount(width, step);
    mesh.rows = LatticeCount(height, step);
    mesh.src = MeshLattice(width, height, mesh.cols, mesh.rows);
    if (FindFold(mesh.src, mesh.cols, mesh.rows)) {
        throw FaceError(FaceError::Kind::Unmatched, "the image is too small for a mesh; use --method field");
    }

    const LandmarkMovement movement(src, dst, width, height);
    std::vector<Complex> moves(mesh.src.size(), Complex{0, 0});
    for (size_t k = 0; k < mesh.src.size(); ++k) moves[k] = movement.At(AsComplex(mesh.src[k]));

    constexpr int32_t Steps = 20;  // of 5 %
    for (int32_t share = Steps; share > 0; --share) {
        mesh.strength = static_cast<double>(share) / Steps;
        mesh.dst = MovedNodes(mesh.src, moves, mesh.cols, mesh.rows, mesh.strength);
        if (!FindFold(mesh.dst, mesh.cols, mesh.rows)) return mesh;
    }
    throw FaceError(FaceError::Kind::Unmatched,
                    "the faces lie too differently for a mesh without folds; use --method field");
}

}  // namespace kavrell
