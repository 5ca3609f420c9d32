// SOURCE and DESTINATION are decoded together, on two threads, by every
// command that reads the pair: the images and the refusals are those of
// reading one after the other, and each thread's decoder warnings refuse
// its own image.

#include <sys/stat.h>

#include <QBuffer>
#include <QImageWriter>

#include "cli_fixture.h"
#include "media/image_io.h"
#include "media/image_pair.h"
#include "media/media_error.h"

namespace kavrell::cli::test {
namespace {

class InputPairTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        WriteMorphInputs();
        // A JPEG cut short is found damaged only by the decoder's warning.
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&buffer, "jpeg").write(GradientImage(640, 480)));
        WriteText("cut.jpg", jpeg.left(jpeg.size() * 2 / 3).toStdString());
        WriteText("cut2.jpg", jpeg.left(jpeg.size() / 2).toStdString());
        WriteText("notes.png", "these are notes, not an image");
    }
};

TEST_F(InputPairTest, EveryCommandReportsTheImageThatReadingInTurnWouldReport) {
    const std::vector<std::vector<std::string>> commands = {
        {"-p", "good.json", "-o", "out.gif"},
        {"init", "--mesh", "1x1", "-o", "p.json"},
        {"draw", "-p", "good.json", "-o", "drawn"},
        {"edit", "-p", "good.json"},
    };
    const struct {
        const char* source;
        const char* destination;
        const char* line;
    } cases[] = {
        {"src.png", "cut.jpg",
         "kavrell-morph: cut.jpg: DESTINATION: cannot read the image: the data is damaged"},
        {"cut.jpg", "dst.png", "kavrell-morph: cut.jpg: SOURCE: cannot read the image: the data is damaged"},
        {"cut.jpg", "cut2.jpg", "kavrell-morph: cut.jpg: SOURCE: cannot read the image: the data is damaged"},
        // DESTINATION fails at once, SOURCE only once decoded.
        {"cut.jpg", "notes.png",
         "kavrell-morph: cut.jpg: SOURCE: cannot read the image: the data is damaged"},
        {"notes.png", "cut.jpg", "kavrell-morph: notes.png: SOURCE: cannot read the image: not a format"},
    };
    // edit fails on the images before it opens a window.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (const auto& command : commands) {
        for (const auto& c : cases) {
            std::vector<std::string> args = command;
            args.insert(args.end(), {c.source, c.destination});
            SCOPED_TRACE(args[0] + " " + c.source + " " + c.destination);
            const std::set<std::string> before = Entries();
            const RunResult run = Run(args);
            EXPECT_EQ(run.status, 2);
            const std::vector<std::string> lines = Lines(run.err);
            ASSERT_EQ(lines.size(), 1u) << run.err;
            EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
            EXPECT_EQ(Entries(), before);
        }
    }
}

TEST_F(InputPairTest, PairIsEachImageAsReadAloneAndStderrIsGivenBack) {
    const ImagePair pair = ReadImagePair(Path("src.png"), Path("dst.png"));
    EXPECT_EQ(pair.source, ReadImage(Path("src.png"), "SOURCE"));
    ASSERT_TRUE(pair.destination);
    EXPECT_EQ(*pair.destination, ReadImage(Path("dst.png"), "DESTINATION"));
    EXPECT_NE(pair.source, *pair.destination);
    EXPECT_FALSE(ReadImagePair(Path("src.png"), std::nullopt).destination);

    // Both threads silence stderr while they decode; the last one gives it back.
    struct stat before {};
    ASSERT_EQ(fstat(STDERR_FILENO, &before), 0);
    for (int k = 0; k < 10; ++k) {
        EXPECT_THROW(ReadImagePair(Path("cut.jpg"), Path("cut2.jpg")), MediaError);
        struct stat after {};
        ASSERT_EQ(fstat(STDERR_FILENO, &after), 0);
        EXPECT_EQ(after.st_dev, before.st_dev);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
}

}  // namespace
}  // namespace kavrell::cli::test
