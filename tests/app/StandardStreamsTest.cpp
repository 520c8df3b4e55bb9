#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "TestSupport.h"

namespace {

// Sends stdout to a file until it goes out of scope, as gtest's output capture does.
class StdoutToFile {
public:
    explicit StdoutToFile(const std::string& path) : saved_(dup(1)) {
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        redirected_ = saved_ >= 0 && file >= 0 && dup2(file, 1) == 1;
        if (file >= 0) close(file);
    }
    ~StdoutToFile() {
        if (redirected_) dup2(saved_, 1);
        if (saved_ >= 0) close(saved_);
    }
    StdoutToFile(const StdoutToFile&) = delete;
    StdoutToFile& operator=(const StdoutToFile&) = delete;
    bool Redirected() const { return redirected_; }

private:
    int saved_;
    bool redirected_ = false;
};

// Stdout sent to a file for a while and put back writes where it wrote before: here, a capture
// inside another one, so nothing reaches the test's own output.
TEST(StandardStreams, StdoutSentToAFileAndPutBackIsTheStdoutItWas) {
    test::TempDir dir;
    bool outer = false, inner = false;
    ssize_t written = 0;
    {
        StdoutToFile outerCapture(dir.File("outer"));
        outer = outerCapture.Redirected();
        {
            StdoutToFile innerCapture(dir.File("inner"));
            inner = innerCapture.Redirected();
            written += write(1, "meanwhile", 9);
        }
        written += write(1, "after", 5);
    }
    ASSERT_TRUE(outer && inner) << "stdout can be duplicated and replaced";
    EXPECT_EQ(written, 14);
    EXPECT_EQ(test::ReadFile(dir.File("inner")), "meanwhile");
    EXPECT_EQ(test::ReadFile(dir.File("outer")), "after") << "the inner capture put back the stdout it found";
}

// Two descriptors of one file share its offset, and the file stays open while either is.
TEST(StandardStreams, ADuplicateSharesTheOffsetAndOutlivesTheOriginal) {
    test::TempDir dir;
    const std::string path = dir.File("shared");
    const int first = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(first, 0);
    const int second = dup(first);
    ASSERT_GE(second, 0);
    ASSERT_EQ(write(first, "ab", 2), 2);
    ASSERT_EQ(write(second, "cd", 2), 2);
    close(first);
    ASSERT_EQ(write(second, "ef", 2), 2) << "the duplicate still writes after the original closed";
    close(second);
    EXPECT_EQ(test::ReadFile(path), "abcdef");
}

} // namespace
