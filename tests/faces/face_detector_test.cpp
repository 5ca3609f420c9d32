// Faces and landmarks found by dlib in the shipped portraits, and the
// errors a user meets.

#include "faces/face_detector.h"

#include <gtest/gtest.h>

#include "faces/face_choice.h"
#include "faces/face_error.h"
#include "portraits.h"

namespace kavrell::test {
namespace {

struct Portrait {
    const char* file;
    // Eye centres marked by hand on the picture, halfway between the
    // corners of each eye and between its lids; right is the person's own.
    ImagePoint rightEye;
    ImagePoint leftEye;
};

// examples/faces/README.md tells where the portraits come from.
const Portrait kPortraits[] = {
    {"faces/astronaut.png", {150, 84}, {186, 86}},
    {"faces/hopper.png", {154, 134}, {214, 131}},
};

constexpr double kEyeTolerance = 4.0;  // pixels

TEST(FaceDetectorTest, FindsTheOneFaceOfEachPortraitWithItsEyesWhereAPersonPutsThem) {
    for (const Portrait& portrait : kPortraits) {
        SCOPED_TRACE(portrait.file);
        const std::vector<FaceLandmarks> faces = SharedDetector().FindFaces(ReadExample(portrait.file));
        ASSERT_EQ(faces.size(), 1u);
        const FaceLandmarks& face = faces[0];
        // The model's chin and jaw points may reach a little past the
        // detector's box, which ends about at the mouth's lower edge.
        const int32_t marginX = (face.box.right - face.box.left) / 10;
        const int32_t marginY = (face.box.bottom - face.box.top) / 5;
        for (size_t k = 0; k < face.points.size(); ++k) {
            const Point32 point = face.points[k];
            EXPECT_GE(point.x, face.box.left - marginX) << "landmark " << k;
            EXPECT_LE(point.x, face.box.right + marginX) << "landmark " << k;
            EXPECT_GE(point.y, face.box.top - marginY) << "landmark " << k;
            EXPECT_LE(point.y, face.box.bottom + marginY) << "landmark " << k;
        }
        EXPECT_LE(Distance(FeatureCentre(face, RightEye), portrait.rightEye), kEyeTolerance);
        EXPECT_LE(Distance(FeatureCentre(face, LeftEye), portrait.leftEye), kEyeTolerance);
    }
}

TEST(FaceDetectorTest, APictureWithoutAFaceHasNone) {
    const std::vector<FaceLandmarks> faces = SharedDetector().FindFaces(ReadExample("frame_a.png"));
    EXPECT_TRUE(faces.empty());
    try {
        ChooseFace(faces, std::nullopt);
        FAIL() << "no error";
    } catch (const FaceError& error) {
        EXPECT_EQ(error.kind(), FaceError::Kind::NoFace);
        EXPECT_NE(std::string(error.what()).find("no face found"), std::string::npos) << error.what();
    }
}

// Two portraits side by side: found from left to right; the larger face is
// the one taken unless a number says otherwise.
TEST(FaceDetectorTest, OfTwoFacesTakesTheLargestOrTheOneAskedFor) {
    const Bitmap hopper = ReadExample("faces/hopper.png");
    const Bitmap astronaut = ReadExample("faces/astronaut.png");
    const std::vector<FaceLandmarks> faces = SharedDetector().FindFaces(SideBySide(astronaut, hopper));
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_LT(faces[0].box.right, astronaut.Width());
    EXPECT_GE(faces[1].box.left, astronaut.Width());
    ASSERT_LT(faces[0].box.Area(), faces[1].box.Area()) << "the hopper portrait shows the larger face";

    EXPECT_EQ(&ChooseFace(faces, std::nullopt), &faces[1]);
    EXPECT_EQ(&ChooseFace(faces, 1), &faces[0]);
    EXPECT_EQ(&ChooseFace(faces, 2), &faces[1]);
    try {
        ChooseFace(faces, 3);
        FAIL() << "no error";
    } catch (const FaceError& error) {
        EXPECT_EQ(error.kind(), FaceError::Kind::NoSuchFace);
        EXPECT_NE(std::string(error.what()).find("face 3 asked for, but 2 faces were found"),
                  std::string::npos)
            << error.what();
    }
}

TEST(FaceDetectorTest, RefusesAModelFileThatIsMissingOrNoModel) {
    const struct {
        std::string path;
        FaceError::Kind kind;
    } cases[] = {
        {"/nonexistent/shape_predictor_68_face_landmarks.dat", FaceError::Kind::ModelMissing},
        {std::string(KAVRELL_EXAMPLES_DIR) + "/frame_a.png", FaceError::Kind::ModelUnreadable},
    };
    for (const auto& model : cases) {
        SCOPED_TRACE(model.path);
        try {
            FaceDetector detector(model.path);
            FAIL() << "no error";
        } catch (const FaceError& error) {
            EXPECT_EQ(error.kind(), model.kind);
            // Both say where the model comes from.
            EXPECT_NE(std::string(error.what()).find("libdlib-data"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace kavrell::test
