#include "animation_reader.h"

#include <QDir>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "media/image_io.h"
#include "support/animation_decoder.h"

namespace kavrell::cli::test {

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

Animation ReadGif(const std::string& path) {
    const kavrell::test::DecodedGif gif = kavrell::test::DecodeGif(ReadBytes(path));
    Animation animation{.width = gif.width, .height = gif.height, .frames = {}, .delaysMs = {}};
    for (size_t i = 0; i < gif.frames.size(); ++i) {
        animation.frames.push_back(ToQImage(gif.frames[i]));
        animation.delaysMs.push_back(gif.delaysCs[i] >= 0 ? gif.delaysCs[i] * 10 : -1);
    }
    return animation;
}

Animation ReadWebP(const std::string& path) {
    const kavrell::test::DecodedWebP webp = kavrell::test::DecodeWebP(ReadBytes(path));
    Animation animation{.width = webp.width, .height = webp.height, .frames = {}, .delaysMs = {}};
    int previousEnd = 0;
    for (size_t i = 0; i < webp.frames.size(); ++i) {
        animation.frames.push_back(ToQImage(webp.frames[i]));
        animation.delaysMs.push_back(webp.endsMs[i] - previousEnd);
        previousEnd = webp.endsMs[i];
    }
    return animation;
}

Animation ReadPngDirectory(const std::string& path) {
    const QDir directory(QString::fromStdString(path));
    const QStringList names =
        directory.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    Animation animation;
    for (int index = 0; index < names.size(); ++index) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "frame_%03d.png", index);
        if (names[index] != expected) {
            throw std::runtime_error("unexpected entry " + names[index].toStdString() + " in " + path);
        }
        const QImage frame(directory.filePath(names[index]), "png");
        if (frame.isNull()) throw std::runtime_error("cannot read " + names[index].toStdString());
        animation.frames.push_back(frame.convertToFormat(QImage::Format_RGB888));
    }
    if (!animation.frames.empty()) {
        animation.width = animation.frames.front().width();
        animation.height = animation.frames.front().height();
    }
    return animation;
}

Animation ReadAnimation(const std::string& path) {
    const QString name = QString::fromStdString(path);
    if (name.endsWith(".gif", Qt::CaseInsensitive)) return ReadGif(path);
    if (name.endsWith(".webp", Qt::CaseInsensitive)) return ReadWebP(path);
    return ReadPngDirectory(path);
}

}  // namespace kavrell::cli::test
