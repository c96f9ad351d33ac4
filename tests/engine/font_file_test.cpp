#include "files/font_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "files/font_file_error.h"
#include "files/font_format_error.h"
#include "test_support.h"

#ifdef _WIN32
#include <windows.h>

#include "text/cp932_wide.h"
#include "text/utf8_wide.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tilemo {
namespace {

// The error a failed open raises, as the user would read it.
std::string OpenError(const std::string& path, FileErrorCause* cause = nullptr) {
  try {
    FontFile file(path);
  } catch (const FontFileError& error) {
    if (cause) *cause = error.cause();
    return error.what();
  }
  return "(opened)";
}

class FontFileTest : public ::testing::Test {
 protected:
  FontFileTest() {
    testing::MakeDir(dir_.path() + "/font/folder.bdf");
    testing::WriteFile(dir_.path() + "/font/a.bdf", "STARTFONT 2.1\n");
  }
  testing::ScratchDir dir_;
  testing::CurrentDir inDir_{dir_.path()};
};

struct OpenCase {
  const char* path;
  FileErrorCause cause;
  const char* text;
};

TEST_F(FontFileTest, RefusedOpensGiveTheTextOfTheirCause) {
  const OpenCase cases[] = {
      {"./font/none.bdf", FileErrorCause::kFileNotFound, "./font/none.bdf was not found."},
      {"./font/a.bdf/x.bdf", FileErrorCause::kBadPath, "./font/a.bdf/x.bdf contains an invalid path."},
      {"./font/folder.bdf", FileErrorCause::kAccessDenied, "Access to ./font/folder.bdf was denied."},
  };
  for (const auto& c : cases) {
    FileErrorCause cause{};
    EXPECT_EQ(OpenError(c.path, &cause), c.text) << c.path;
    EXPECT_EQ(cause, c.cause) << c.path;
  }
}

TEST_F(FontFileTest, ReadsTheWholeFileAndKnowsItsAbsolutePath) {
  FontFile file("./font/a.bdf");
  char buffer[64];
  std::string bytes;
  for (std::size_t n; (n = file.Read(buffer, sizeof buffer)) != 0;) bytes.append(buffer, n);
  EXPECT_EQ(bytes, "STARTFONT 2.1\n");
  // The same bytes in place (mapped), and the size, without a read; an empty file has both.
  EXPECT_EQ(file.Size(), std::optional<std::uint64_t>(14));
  EXPECT_EQ(file.InPlace(), std::optional<std::string_view>("STARTFONT 2.1\n"));
  testing::WriteFile("font/empty.bdf", "");
  FontFile empty("font/empty.bdf");
  EXPECT_EQ(empty.Size(), std::optional<std::uint64_t>(0));
  EXPECT_EQ(empty.InPlace(), std::optional<std::string_view>(""));
  const std::string& absolute = file.absolutePath();
  EXPECT_TRUE(std::filesystem::path(absolute).is_absolute()) << absolute;
  EXPECT_EQ(std::filesystem::path(absolute),
            (std::filesystem::current_path() / "font" / "a.bdf").lexically_normal());
  EXPECT_EQ(FileErrorText(FileErrorCause::kGeneric, absolute),
            "An unknown error occurred while accessing " + absolute + ".");
}

#ifndef _WIN32
TEST_F(FontFileTest, OnlyAFileCanSeekOrBeReadInPlace) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::write(ends[1], "STARTFONT", 9), 9);
  ::close(ends[1]);
  const struct {
    const char* what;
    std::string path;
    bool canSeek;
  } cases[] = {
      {"a file", "./font/a.bdf", true},
      {"a pipe", "/dev/fd/" + std::to_string(ends[0]), false},
      {"a character device", "/dev/null", false},
  };
  for (const auto& c : cases) {
    FontFile file(c.path);
    EXPECT_EQ(file.CanSeek(), c.canSeek) << c.what;
    EXPECT_EQ(file.Size().has_value(), c.canSeek) << c.what;
    EXPECT_EQ(file.InPlace().has_value(), c.canSeek) << c.what;
  }
  ::close(ends[0]);
}

TEST_F(FontFileTest, AFileThatCannotSeekGivesNoMoreThanAnyFontHas) {
  // Whoever reads it, a line scanner too: /dev/zero would be read for ever.
  FontFile file("/dev/zero");
  std::string buffer(1 << 20, '\0');
  std::uint64_t given = 0;
  std::string refusal = "(none)";
  try {
    while (given <= 2 * kMaxFontBytes) given += file.Read(buffer.data(), buffer.size());
  } catch (const FontFormatError& error) {
    refusal = error.what();
  }
  EXPECT_EQ(refusal, "/dev/zero: holds more than 256 MiB, more than any font");
  EXPECT_EQ(given, kMaxFontBytes);
}
#endif

TEST(FileErrorText, EveryCauseHasItsOwnText) {
  const std::pair<FileErrorCause, const char*> cases[] = {
      {FileErrorCause::kGeneric, "An unknown error occurred while accessing P."},
      {FileErrorCause::kFileNotFound, "P was not found."},
      {FileErrorCause::kBadPath, "P contains an invalid path."},
      {FileErrorCause::kTooManyOpenFiles, "P could not be opened because there are too many open files."},
      {FileErrorCause::kAccessDenied, "Access to P was denied."},
      {FileErrorCause::kSharingViolation, "A sharing violation occurred while accessing P."},
      {FileErrorCause::kLockViolation, "A locking violation occurred while accessing P."},
  };
  for (const auto& [cause, text] : cases) EXPECT_EQ(FileErrorText(cause, "P"), text);
}

#ifdef _WIN32
TEST_F(FontFileTest, AFileHeldOpenElsewhereGivesASharingViolation) {
  const struct {
    const char* what;
    std::function<std::function<void()>()> hold;  // holds the file; the result lets it go
  } cases[] = {
      // Even a handle that only reads, and shares reading, keeps the no-sharing open out.
      {"another handle that shares reading", [] {
         const HANDLE holder = CreateFileW(L"font\\a.bdf", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         EXPECT_NE(holder, INVALID_HANDLE_VALUE);
         return std::function<void()>([holder] { CloseHandle(holder); });
       }},
      {"the font already open here", [] {
         auto first = std::make_shared<FontFile>("./font/a.bdf");
         return std::function<void()>([first]() mutable { first.reset(); });
       }},
  };
  for (const auto& c : cases) {
    std::function<void()> release = c.hold();
    FileErrorCause cause{};
    EXPECT_EQ(OpenError("./font/a.bdf", &cause),
              "A sharing violation occurred while accessing ./font/a.bdf.") << c.what;
    EXPECT_EQ(cause, FileErrorCause::kSharingViolation) << c.what;
    release();
    EXPECT_EQ(OpenError("./font/a.bdf"), "(opened)") << c.what;
  }
}

// Paths are UTF-8 inside the program: a name without a code page 932 form opens by its real
// name, and the errors show it whole, as bytes (UTF-8) and in UTF-16 for the window.
TEST_F(FontFileTest, NamesOutsideCodePage932OpenAndErrorsShowThemWhole) {
  for (const std::string folder : {"José", "한글", "波〜線", "🙂"}) {
    SCOPED_TRACE(folder);
    const std::filesystem::path wideFolder = Utf8ToWide(folder);
    std::filesystem::create_directory(wideFolder);
    std::filesystem::copy_file(L"font\\a.bdf", wideFolder / L"a.bdf");
    FontFile file(folder + "\\a.bdf");
    char buffer[64];
    EXPECT_EQ(std::string(buffer, file.Read(buffer, sizeof buffer)), "STARTFONT 2.1\n");
    EXPECT_EQ(std::filesystem::path(Utf8ToWide(file.absolutePath())),
              (std::filesystem::current_path() / wideFolder / L"a.bdf").lexically_normal());
    try {
      FontFile gone(folder + "/gone.bdf");
      ADD_FAILURE() << "opened";
    } catch (const FontFileError& error) {
      EXPECT_EQ(error.message(), folder + "/gone.bdf was not found.");
      EXPECT_EQ(FileErrorWideText(error.cause(), error.path()), Utf8ToWide(folder) + L"/gone.bdf was not found.");
    }
  }
  // Bytes that are not UTF-8 (José in code page 1252) name no file.
  FileErrorCause cause{};
  EXPECT_EQ(OpenError("Jos\xe9/a.bdf", &cause), "Jos\xe9/a.bdf contains an invalid path.");
  EXPECT_EQ(cause, FileErrorCause::kBadPath);
}

// The classic limit counts the absolute path in code page 932, two bytes to あ where UTF-8 has
// three: a path of 259 such bytes is still looked for, one of 260 is refused unasked. (The path
// goes through a folder so that no one name passes the 255 bytes a Linux name has under Wine.)
TEST_F(FontFileTest, ThePathLimitCountsCodePage932Bytes) {
  std::string folder;
  for (int i = 0; i < 60; ++i) folder += "あ";
  std::filesystem::create_directory(Utf8ToWide(folder));
  const std::wstring here = std::filesystem::current_path().wstring() + L"\\";
  for (const std::size_t total : {std::size_t{259}, std::size_t{260}}) {
    const std::size_t nameBytes = total - WideToCp932(here + Utf8ToWide(folder + "\\")).size();
    ASSERT_LT(nameBytes, 160u) << "the scratch folder's path is too long for this test";
    std::string path = folder + "\\" + (nameBytes % 2 == 1 ? "x" : "");
    for (std::size_t i = 0; i < nameBytes / 2; ++i) path += "あ";
    ASSERT_EQ(WideToCp932(here + Utf8ToWide(path)).size(), total);
    FileErrorCause cause{};
    OpenError(path, &cause);
    EXPECT_EQ(cause, total < MAX_PATH ? FileErrorCause::kFileNotFound : FileErrorCause::kBadPath) << total;
  }
}

#endif

}  // namespace
}  // namespace tilemo
