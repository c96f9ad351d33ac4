#!/usr/bin/env python3
"""End-to-end tests of the tilemo command.

The built program runs in a scratch folder of its own (with a font/ folder the test fills), as a
user runs it. Its art is compared byte for byte with what the engine makes of the same request
(cli_engine_art), in --sjis mode exactly and in UTF-8 mode after the same conversion a user
would expect (CR LF to LF on Linux).

Environment: TILEMO_EXE, TILEMO_ENGINE_ART, TILEMO_REAL_FONTS (the folder with jiskan16.bdf and
k14.bdf made by set-up), TILEMO_SANITIZED (1 in a sanitizer build), TILEMO_FREETYPE_ART (FreeType's
own art of an outline font) with the installed TILEMO_IPA_GOTHIC and TILEMO_DEJAVU_SANS (empty when
absent), and for the Windows smoke test TILEMO_WINDOWS_EXE and TILEMO_WINE_RUN.
"""

import gzip
import os
import re
import resource
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import unittest
import zlib

TILEMO = os.environ.get("TILEMO_EXE", "")
ENGINE_ART = os.environ.get("TILEMO_ENGINE_ART", "")
REAL_FONTS = os.environ.get("TILEMO_REAL_FONTS", "")
SANITIZED = os.environ.get("TILEMO_SANITIZED", "0") == "1"
WINDOWS_EXE = os.environ.get("TILEMO_WINDOWS_EXE", "")
WINE_RUN = os.environ.get("TILEMO_WINE_RUN", "")
WINDOWS_LOOKUP = os.environ.get("TILEMO_WINDOWS_LOOKUP", "")  # FindInstalledFont as a program
SCRIPT = os.environ.get("TILEMO_SCRIPT", "")
FREETYPE_ART = os.environ.get("TILEMO_FREETYPE_ART", "")
IPA_GOTHIC = os.environ.get("TILEMO_IPA_GOTHIC", "")
DEJAVU_SANS = os.environ.get("TILEMO_DEJAVU_SANS", "")

TIMEOUT = 120  # seconds; generous for a busy machine

# The engine's messages, as the user reads them.
NOT_FULL_WIDTH = "全角で入力してください。"
NO_TEXT = "変換する文字列が入力されていません。"
NO_FOREGROUND = "文字が入力されていません。"
NO_BACKGROUND = "背景が入力されていません。"
NO_FONT = "フォントが選択されていません。"
NOT_IN_FONT = "文字がフォントファイルにありません。"
NONE_IN_FONT_GLOSS = " (None of the characters is in the font.)"
# What tilemo says of options that only outline fonts answer, when the fonts are bitmap fonts.
SIZE_WITH_BITMAP_FONTS = b"tilemo: warning: --size sizes outline fonts only; the bitmap fonts chosen draw at their own size\n"
SHADES_WITH_BITMAP_FONTS = (b"tilemo: warning: --shades draws the levels of outline fonts only; the bitmap fonts chosen "
                            b"draw in its first and last cells\n")
# A file that no reader takes, named with every format tilemo reads.
NOT_A_FONT = "not a BDF or PCF font (plain or gzip-compressed), nor a TrueType or OpenType font or collection"
USAGE_LINE = (b"usage: tilemo [-f FONT]... [--fg CELL] [--bg CELL] [--size PX] [-w] [--wrap N] [--width COLUMNS]\n"
              b"              [--ambiguous-wide] [--trim] [--vertical] [TEXT ...]\n"
              b"       tilemo [-f FONT]... --shades CELLS [--size PX] [-w] [--wrap N] [--width COLUMNS]\n"
              b"              [--ambiguous-wide] [--trim] [--vertical] [TEXT ...]\n"
              b"       tilemo [-f FONT]... --pack half|quad|braille [--size PX] [-w] [--wrap N]\n"
              b"              [--width COLUMNS] [--ambiguous-wide] [--trim] [--vertical] [TEXT ...]\n"
              b"       tilemo [-f FONT]... --format text|ansi|html|svg|png [--ink-color COLOR[,COLOR...]]\n"
              b"              [--blank-color COLOR] [--align SIDE] [--spacing PX] [--scale N] [...] [TEXT ...]\n"
              b"       tilemo --sjis [-f FONT] [--fg CELL] [--bg CELL] [--size PX] [-w] [--wrap N]\n"
              b"              [--width COLUMNS] [--ambiguous-wide] [--trim] [--vertical] [TEXT ...]\n")


def glyph(name, width, rows):
    """A glyph named by its JIS code, which is also its encoding: both ways of finding glyphs
    find it, and both draw it the same (it sits on the baseline, as tall as the font)."""
    return "STARTCHAR %s\nENCODING %d\nBBX %d %d 0 0\nBITMAP\n%s\nENDCHAR\n" % (
        name, int(name, 16), width, len(rows), "\n".join(rows))


def bdf(*glyphs, header="PIXEL_SIZE 16\n", chars=True):
    ascent = max(g.count("\n") - 5 for g in glyphs)  # the bitmap rows of the tallest glyph
    properties = (header + "FONT_ASCENT %d\nFONT_DESCENT 0\n" % ascent +
                  'CHARSET_REGISTRY "JISX0208.1983"\nCHARSET_ENCODING "0"\n')
    head = "STARTFONT 2.1\nFONT -test\nSIZE 16 75 75\nSTARTPROPERTIES %d\n%sENDPROPERTIES\n" % (
        properties.count("\n"), properties)
    if chars:
        head += "CHARS %d\n" % len(glyphs)
    return (head + "".join(glyphs) + "ENDFONT\n").encode("ascii")


# The small fixture font: あ (8 wide), い (12 wide); う is missing.
MINI = bdf(glyph("2422", 8, ["81", "7e"]), glyph("2424", 12, ["fff0", "8010"]))
MINI_PICTURE = "#......#############\n.######.#..........#\n"  # あい with # and .


def hexed(text):
    return (text.encode("cp932") if isinstance(text, str) else text).hex()


def utf8_art(cp932_art):
    """The art as the UTF-8 mode writes it on Linux."""
    return cp932_art.decode("cp932").replace("\r\n", "\n").encode("utf-8")


def arg(value):
    return value if isinstance(value, bytes) else os.fsencode(value)


def windows_path(path):
    """A Linux path as a Windows program under Wine names it: on drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def sjis_arg(value):
    """An argument as a --sjis user gives it: cells in code page 932, file names as the file
    system has them."""
    if value.isascii() or "/" in value or value.endswith(".bdf"):
        return arg(value)
    return value.encode("cp932")


class ScratchCase(unittest.TestCase):
    """Each test runs in a fresh folder with an empty font/ folder."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tilemo-cli-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        os.mkdir(self.path("font"))
        # The font search sees only this folder's fonts and the system's, whoever runs the tests.
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("TILEMO_FONT_PATH", "TILEMO_FONT", "XDG_DATA_HOME", "XDG_DATA_DIRS")}
        self.env["HOME"] = self.path("home")
        self.env["XDG_DATA_DIRS"] = self.path("data")
        # fontconfig reads the system's configuration and caches but writes any cache it has
        # to make into this folder, the first cache folder it is given, never the system's.
        self.env["FONTCONFIG_FILE"] = self.write("fonts.conf", (
            '<?xml version="1.0"?>\n<fontconfig>\n<cachedir>%s</cachedir>\n'
            '<include ignore_missing="yes">/etc/fonts/fonts.conf</include>\n</fontconfig>\n'
            % self.path("fontconfig-cache")).encode())
        self.env["XDG_CACHE_HOME"] = self.path("cache")
        # Messages in Japanese alone and in UTF-8, whatever locale runs the tests.
        for name in ("LC_ALL", "LC_MESSAGES", "LC_CTYPE"):
            self.env.pop(name, None)
        self.env["LANG"] = "ja_JP.UTF-8"

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def write(self, relative, data):
        full = self.path(relative)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
        return full

    def use_real_fonts(self, *names):
        for name in names:
            source = os.path.join(REAL_FONTS, name)
            if not os.path.isfile(source):
                self.skipTest("real font %s not made (run scripts/setup.sh)" % name)
            os.symlink(source, self.path("font", name))

    def run_tilemo(self, args, stdin=b"", limit_memory=None):
        def limit():
            if limit_memory:
                resource.setrlimit(resource.RLIMIT_AS, (limit_memory, limit_memory))
        result = subprocess.run([TILEMO] + [arg(a) for a in args], input=stdin, cwd=self.dir,
                                capture_output=True, timeout=TIMEOUT, preexec_fn=limit, env=self.env)
        return result.returncode, result.stdout, result.stderr

    def engine_art(self, text, fg="■", bg="□", name=None, path=None):
        """The engine's art (code page 932, CR LF) for a request that must succeed."""
        how = ["--path", arg(path)] if path is not None else ["--name", arg(name)]
        result = subprocess.run([ENGINE_ART] + how + [hexed(fg), hexed(bg), hexed(text)],
                                cwd=self.dir, capture_output=True, timeout=TIMEOUT)
        self.assertEqual(result.returncode, 0, result.stderr.decode("cp932", "replace"))
        return result.stdout

    def assert_run(self, args, status, out=b"", err=b"", stdin=b"", what=""):
        code, got_out, got_err = self.run_tilemo(args, stdin)
        self.assertEqual((code, got_err), (status, err), what or args)
        self.assert_art(got_out, out, what or args)

    def assert_art(self, got, expected, what):
        """Compares arts by their sizes and first differing row: a failing comparison of two large
        arts must not make unittest build a diff of megabytes."""
        if got == expected:
            return
        got_rows, expected_rows = got.split(b"\n"), expected.split(b"\n")
        row = next((i for i, (g, e) in enumerate(zip(got_rows, expected_rows)) if g != e),
                   min(len(got_rows), len(expected_rows)))
        self.fail("%s: art differs: %d bytes in %d rows, expected %d bytes in %d rows; first at row %d:\n"
                  "  got      %r\n  expected %r" % (
                      what, len(got), len(got_rows), len(expected), len(expected_rows), row,
                      got_rows[row][:200] if row < len(got_rows) else None,
                      expected_rows[row][:200] if row < len(expected_rows) else None))


class ArtTest(ScratchCase):
    """The art is the engine's, byte for byte, in both encodings."""

    def test_art_matches_the_engine_in_both_encodings(self):
        self.use_real_fonts("jiskan16.bdf", "k14.bdf")
        self.write("font/mini.bdf", MINI)
        self.write("my fonts/フォント 1.bdf", MINI)
        cases = [
            # (what, options, text, engine request)
            ("default font and cells", [], "日本語", dict(name="jiskan16.bdf")),
            ("font from the folder, other cells", ["-f", "k14.bdf", "--fg", "#", "--bg", "."],
             "漢字", dict(name="k14.bdf", fg="#", bg=".")),
            ("long form and = values", ["--font=k14.bdf", "--fg=[]", "--bg=  "], "あ",
             dict(name="k14.bdf", fg="[]", bg="  ")),
            ("cells of different lengths", ["--fg", "■■", "--bg", "・"], "ア",
             dict(name="jiskan16.bdf", fg="■■", bg="・")),
            ("a half-width space is a cell", ["-f", "mini.bdf", "--fg", " ", "--bg", "."], "いあ",
             dict(name="mini.bdf", fg=" ", bg=".")),
            ("a repeated character", ["-f", "mini.bdf"], "あいあ", dict(name="mini.bdf")),
            ("a path with spaces and Japanese", ["-f", self.path("my fonts", "フォント 1.bdf")],
             "あい", dict(path=self.path("my fonts", "フォント 1.bdf"))),
            ("a relative path", ["-f", "my fonts/フォント 1.bdf"], "い",
             dict(path="my fonts/フォント 1.bdf")),
            # 0x80 is the trail byte of ム, 園, ÷ and more: no stand-in for a missing character.
            ("cells whose trail byte is 0x80", ["-f", "mini.bdf", "--fg", "ム", "--bg", "÷"], "あい",
             dict(name="mini.bdf", fg="ム", bg="÷")),
            ("more such cells", ["-f", "mini.bdf", "--fg", "園劇", "--bg", "項準"], "い",
             dict(name="mini.bdf", fg="園劇", bg="項準")),
        ]
        for what, options, text, request in cases:
            with self.subTest(what):
                expected = self.engine_art(text, **request)
                self.assertTrue(expected.endswith(b"\r\n"))
                self.assert_run(options + [text], 0, utf8_art(expected))
                sjis_options = [sjis_arg(o) for o in options]
                self.assert_run(sjis_options + ["--sjis", text.encode("cp932")], 0, expected)

    def test_any_unicode_cell_in_the_default_mode(self):
        self.write("font/mini.bdf", MINI)
        for fg, bg in [("🟥", "⬜"), ("⬛", "⬜"), ("█", " "), ("❤️", "・"), ("e\u0301", "_")]:
            with self.subTest(fg=fg, bg=bg):
                expected = MINI_PICTURE.replace("#", "\0").replace(".", bg).replace("\0", fg)
                self.assert_run(["--fg", fg, "--bg", bg, "あい"], 0, expected.encode())

    def test_a_picture_drawn_from_a_fixture_font(self):
        self.write("font/mini.bdf", MINI)
        self.assert_run(["--fg", "#", "--bg", ".", "あい"], 0, MINI_PICTURE.encode())

    def test_characters_left_out_are_named_on_standard_error(self):
        self.write("font/mini.bdf", MINI)
        code, out, err = self.run_tilemo(["--fg", "#", "--bg", ".", "あうい漢"])
        self.assertEqual((code, out), (0, MINI_PICTURE.encode()))
        self.assertEqual(err.decode(), "tilemo: warning: not in the font, left out of the art: "
                                       "う (character 2), 漢 (character 4)\n")
        # A character that shows nothing is named by its name and code, as the page names it; a
        # control character is never written raw to the terminal.
        code, out, err = self.run_tilemo(["--fg", "#", "--bg", ".", "あ\x1b]0;T\x07\t"])
        self.assertEqual(err.decode(), "tilemo: warning: not in the font, left out of the art: "
                                       "control character U+001B (character 2), ] (character 3), 0 (character 4), "
                                       "; (character 5), T (character 6), control character U+0007 (character 7), "
                                       "tab U+0009 (character 8)\n")
        # Each character once, at its first place; past ten of them, a count.
        code, out, err = self.run_tilemo(["--fg", "#", "--bg", ".", "あう" * 1000 + "漢"])
        self.assertEqual(code, 0)
        self.assertEqual(err.decode(), "tilemo: warning: not in the font, left out of the art: "
                                       "う (character 2), 漢 (character 2001)\n")
        code, out, err = self.run_tilemo(["--fg", "#", "--bg", ".", "あ" + "abcdefghijklmnopqrst" * 50])
        self.assertEqual(code, 0)
        self.assertEqual(err.decode(), "tilemo: warning: not in the font, left out of the art: " +
                         ", ".join("%s (character %d)" % (c, i + 2) for i, c in enumerate("abcdefghij")) +
                         ", and 10 more\n")
        code, out, err = self.run_tilemo(["--sjis", "あう".encode("cp932")])
        self.assertEqual(code, 0)
        self.assertEqual(err, "tilemo: warning: not in the font, left out of the art: う (character 2)\n"
                         .encode())
        # --sjis keeps the Windows program's rules, which leave out a space the font lacks.
        code, out, err = self.run_tilemo(["--sjis", "あ\u3000う".encode("cp932")])
        self.assertEqual(code, 0)
        self.assertEqual(err, "tilemo: warning: not in the font, left out of the art: ideographic space U+3000 "
                              "(character 2), う (character 3)\n".encode())

    def test_invisible_characters_draw_nothing_and_marks_compose(self):
        self.use_real_fonts("jiskan16.bdf")
        cases = [
            # (what, options, text as typed, the text it draws as)
            ("a joiner jiskan16 lacks is not warned about", [], "あ\u200dい", "あい"),
            ("か and the voiced sound mark", [], "か\u3099", "が"),
            ("は and the semi-voiced sound mark", [], "は\u309a", "ぱ"),
            ("a byte order mark and a soft hyphen", [], "\ufeff日\u00ad本", "日本"),
        ]
        if os.path.exists(os.path.join(SYSTEM_FONTS, "unifont.pcf.gz")):
            # unifont has dashed boxes for these, which are never drawn.
            cases += [("an emoji selector", ["-f", "unifont"], "\u2764\ufe0f", "\u2764"),
                      ("a joiner", ["-f", "unifont"], "あ\u200dい", "あい")]
        for what, options, typed, drawn in cases:
            with self.subTest(what):
                code, expected, err = self.run_tilemo(options + [drawn])
                self.assertEqual((code, err), (0, b""))
                self.assert_run(options + [typed], 0, expected, what=what)
                self.assert_run(options, 0, expected, stdin=typed.encode() + b"\n", what=what + ", from a pipe")

    def test_a_left_out_character_is_named_as_composed_at_its_typed_place(self):
        self.write("font/mini.bdf", MINI)
        # Typed: a zero width space, あ, う and the voiced sound mark (ゔ, which JIS X 0208 lacks),
        # a joiner, い, 漢.
        code, out, err = self.run_tilemo(["--fg", "#", "--bg", ".", "\u200bあう\u3099\u200dい漢"])
        self.assertEqual((code, out), (0, MINI_PICTURE.encode()))
        self.assertEqual(err.decode(), "tilemo: warning: not in the font, left out of the art: "
                                       "ゔ (character 3), 漢 (character 7)\n")

    def test_the_default_font_is_the_first_in_case_insensitive_order(self):
        # Byte order would take B.bdf; the folder 0.bdf and the .txt file are no entries.
        self.write("font/B.bdf", bdf(glyph("2422", 8, ["0f"])))
        self.write("font/a.bdf", bdf(glyph("2422", 8, ["f0"])))
        self.write("font/0.txt", bdf(glyph("2422", 8, ["ff"])))
        os.mkdir(self.path("font", "0.bdf"))
        self.assert_run(["--fg", "#", "--bg", ".", "あ"], 0, b"####....\n")
        os.remove(self.path("font", "a.bdf"))
        self.assert_run(["--fg", "#", "--bg", ".", "あ"], 0, b"....####\n")


class LinesTest(ScratchCase):
    """Several lines: each is its own conversion, arts separated by one empty line."""

    def setUp(self):
        super().setUp()
        self.write("font/mini.bdf", MINI)
        self.a = self.engine_art("あ", name="mini.bdf")
        self.ai = self.engine_art("あい", name="mini.bdf")

    def test_arguments_are_lines_and_a_failing_one_leaves_the_others(self):
        expected = utf8_art(self.a) + b"\n" + utf8_art(self.ai)
        self.assert_run(["あ", "abc", "あい"], 1, expected,
                        ("tilemo: line 2: " + NOT_IN_FONT + "\n").encode())
        self.assert_run(["--sjis", "あ".encode("cp932"), b"abc", "あい".encode("cp932")], 1,
                        self.a + b"\r\n" + self.ai,
                        ("tilemo: line 2: " + NOT_FULL_WIDTH + "\n").encode())
        # The same messages for every failing line; one line alone has no number.
        self.assert_run(["", "う"], 1, b"",
                        ("tilemo: line 1: %s\ntilemo: line 2: %s\n" % (NO_TEXT, NOT_IN_FONT)).encode())
        self.assert_run(["う"], 1, b"", ("tilemo: " + NOT_IN_FONT + "\n").encode())

    def test_standard_input(self):
        a, ai = utf8_art(self.a), utf8_art(self.ai)
        cases = [
            ("LF lines", "あ\nあい\n".encode(), 0, a + b"\n" + ai, b""),
            ("CR LF lines, last without line end", "あ\r\nあい".encode(), 0, a + b"\n" + ai, b""),
            ("lone CR lines", "あ\rあい\r".encode(), 0, a + b"\n" + ai, b""),
            ("a byte order mark is dropped", "\ufeffあ\nあい".encode(), 0, a + b"\n" + ai, b""),
            ("empty lines draw nothing", "\nあ\n\r\n\rあい\n\n".encode(), 0, a + b"\n" + ai, b""),
            ("lines are numbered by what was read", "\nx\nあ\n".encode(), 1, a,
             ("tilemo: line 2: %s\n" % NOT_IN_FONT).encode()),
            ("even a single one", "x\n".encode(), 1, b"", ("tilemo: line 1: %s\n" % NOT_IN_FONT).encode()),
            ("no input, nothing to do", b"", 0, b"", b""),
            ("not UTF-8", b"\x82\xa0\n", 1, b"", b"tilemo: line 1: the text is not valid UTF-8 (byte 1 is 0x82)\n"),
        ]
        for what, stdin, status, out, err in cases:
            with self.subTest(what):
                self.assert_run([], status, out, err, stdin=stdin)
        # --sjis keeps the line rules of Windows files: LF ends a line, a CR before it goes.
        self.assert_run(["--sjis"], 0, self.a + b"\r\n" + self.ai,
                        stdin="あ\r\nあい\r\n".encode("cp932"))
        self.assert_run(["--sjis"], 1, b"",
                        ("tilemo: line 1: " + NOT_FULL_WIDTH + "\n").encode(),
                        stdin="あ\rあい\n".encode("cp932"))

    def test_each_line_is_drawn_before_the_next_is_read(self):
        art = utf8_art(self.a)
        with subprocess.Popen([TILEMO], cwd=self.dir, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE) as process:
            try:
                process.stdin.write("あ\n".encode())
                process.stdin.flush()
                got = b""
                while len(got) < len(art):
                    ready, _, _ = select.select([process.stdout], [], [], TIMEOUT)
                    self.assertTrue(ready, "the first line's art did not come before the second line")
                    chunk = os.read(process.stdout.fileno(), 65536)
                    self.assertTrue(chunk, "standard output ended early")
                    got += chunk
                self.assertEqual(got, art)
                process.stdin.write("あい\n".encode())
                process.stdin.close()
                self.assertEqual(process.stdout.read(), b"\n" + utf8_art(self.ai))
                self.assertEqual(process.wait(TIMEOUT), 0)
            finally:
                process.kill()


class StreamsTest(ScratchCase):
    """Standard output and input that fail: a message and exit status 5, never a silent 0."""

    def setUp(self):
        super().setUp()
        self.write("font/mini.bdf", MINI)

    def run_with(self, args, stdout, stdin=subprocess.DEVNULL, preexec_fn=None, restore_signals=True):
        result = subprocess.run([TILEMO] + [arg(a) for a in args], cwd=self.dir, stdin=stdin,
                                stdout=stdout, stderr=subprocess.PIPE, timeout=TIMEOUT,
                                preexec_fn=preexec_fn, restore_signals=restore_signals)
        return result.returncode, result.stderr

    def test_a_failed_write_stops_the_run_with_5(self):
        full = "tilemo: cannot write standard output: No space left on device\n".encode()
        for args in (["あ"], ["あ", "い", "x"], ["--help"], ["--version"], ["--list-fonts"]):
            with self.subTest(args), open("/dev/full", "wb") as device:
                self.assertEqual(self.run_with(args, device), (5, full))
        self.write("in.txt", "あ\nい\n".encode())
        with self.subTest("standard input"), open("/dev/full", "wb") as device, \
                open(self.path("in.txt"), "rb") as lines:
            self.assertEqual(self.run_with([], device, stdin=lines), (5, full))

    def test_a_closed_standard_output(self):
        for args in (["あ"], ["--version"]):
            with self.subTest(args):
                result = subprocess.run(["bash", "-c", 'exec "$@" >&-', "-", TILEMO] + args, cwd=self.dir,
                                        capture_output=True, timeout=TIMEOUT)
                self.assertEqual((result.returncode, result.stderr),
                                 (5, b"tilemo: cannot write standard output: Bad file descriptor\n"))

    def test_a_reader_that_has_gone(self):
        # With SIGPIPE ignored the write fails with EPIPE; otherwise the signal ends the program.
        for ignored, expected in ((True, (5, b"tilemo: cannot write standard output: Broken pipe\n")),
                                  (False, (-signal.SIGPIPE, b""))):
            with self.subTest(ignored=ignored):
                reader, writer = os.pipe()
                os.close(reader)
                try:
                    self.assertEqual(self.run_with(["あ"], writer, restore_signals=not ignored), expected)
                finally:
                    os.close(writer)

    def test_a_file_that_fills_midway(self):
        # The art is longer than the file may grow: part of it is written, then the write fails.
        def limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (20, 20))
        with open(self.path("art.txt"), "wb") as target:
            self.assertEqual(self.run_with(["あい"], target, preexec_fn=limit),
                             (5, b"tilemo: cannot write standard output: File too large\n"))
        self.assertEqual(os.path.getsize(self.path("art.txt")), 20)

    def test_standard_input_that_fails(self):
        folder = os.open("/", os.O_RDONLY)
        try:
            self.assertEqual(self.run_with([], subprocess.PIPE, stdin=folder),
                             (5, b"tilemo: cannot read standard input: Is a directory\n"))
        finally:
            os.close(folder)
        result = subprocess.run(["bash", "-c", 'exec "$@" <&-', "-", TILEMO], cwd=self.dir,
                                capture_output=True, timeout=TIMEOUT)
        self.assertEqual((result.returncode, result.stdout), (2, b""))
        self.assertTrue(result.stderr.startswith(
            b"tilemo: no TEXT given and standard input is closed\n" + USAGE_LINE), result.stderr)
        # Texts need no standard input.
        result = subprocess.run(["bash", "-c", 'exec "$@" <&-', "-", TILEMO, "--fg", "#", "--bg", ".", "あい"],
                                cwd=self.dir, capture_output=True, timeout=TIMEOUT)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, MINI_PICTURE.encode(), b""))


class ExitStatusTest(ScratchCase):
    """Every exit status, and usage errors with their messages."""

    def test_status_messages_give_1(self):
        self.write("font/mini.bdf", MINI)
        cases = [
            ("nothing in the font", ["abc"], NOT_IN_FONT),
            ("empty text", [""], NO_TEXT),
            ("bytes that are not UTF-8", [b"\x82\xa0"], "the text is not valid UTF-8 (byte 1 is 0x82)"),
            # --sjis keeps the Windows program's rules: full-width text, and the first character
            # must be in the font.
            ("half-width text with --sjis", ["--sjis", b"abc"], NOT_FULL_WIDTH),
            ("first character not in the font with --sjis", ["--sjis", "うあ".encode("cp932")], NOT_IN_FONT),
        ]
        for what, args, message in cases:
            with self.subTest(what):
                self.assert_run(args, 1, b"", ("tilemo: " + message + "\n").encode())
        # Outside a Japanese locale an English gloss follows; with --sjis the messages follow the
        # locale's character set while the art stays code page 932.
        glossed = [
            (["abc"], {"LANG": "C.UTF-8"}, "utf-8", NOT_IN_FONT + NONE_IN_FONT_GLOSS),
            (["--sjis", "うあ".encode("cp932")], {"LANG": "en_US.UTF-8"}, "utf-8",
             NOT_IN_FONT + " (The first character is not in the font file.)"),
            (["--sjis", b"abc"], {"LANG": "ja_JP.SJIS"}, "cp932", NOT_FULL_WIDTH),
            (["--sjis", b"abc"], {"LC_ALL": "ja_JP.Shift_JIS", "LANG": "C"}, "cp932", NOT_FULL_WIDTH),
        ]
        unset = {k: v for k, v in self.env.items() if k != "LANG"}
        for args, locale, encoding, message in glossed:
            with self.subTest(args=args, locale=locale):
                self.env = dict(unset, **locale)
                self.assert_run(args, 1, b"", ("tilemo: " + message + "\n").encode(encoding))
        self.env = dict(unset, LANG="ja_JP.UTF-8")
        # A --sjis cell is code page 932 bytes, even one whose second byte is 0x80 (朽).
        self.assert_run(["--sjis", "--fg", "朽".encode("cp932"), "--bg", b".", "あ".encode("cp932")], 0,
                        self.engine_art("あ", name="mini.bdf", fg="朽", bg="."))
        # A file that is no BDF font is one message for the run, and 3.
        self.write("passwd", b"root:x:0:0:root:/root:/bin/bash\n")
        self.assert_run(["--sjis", "-f", "./passwd", "あ".encode("cp932"), "い".encode("cp932")], 3, b"",
                        b"tilemo: ./passwd: not a BDF font\n")
        # With no BDF in the folder, --sjis draws from the search path's default font, by encoding:
        # the default mode's art in code page 932 with CR LF.
        os.remove(self.path("font", "mini.bdf"))
        code, art, err = self.run_tilemo(["あい"])
        self.assertEqual((code, err), (0, b""))
        self.assert_run(["--sjis", "あい".encode("cp932")], 0,
                        art.decode().encode("cp932").replace(b"\n", b"\r\n"), what="no font in the folder")

    def test_any_character_the_font_lacks_is_left_out_in_the_default_mode(self):
        self.write("font/mini.bdf", MINI)
        a = utf8_art(self.engine_art("あ", name="mini.bdf"))
        cases = [
            ("the first character", "うあ", "う (character 1)"),
            ("one without a code page 932 form", "あé", "é (character 2)"),
            ("one beyond the BMP", "あ\U0001F600", "\U0001F600 (character 2)"),
            ("bytes that are not UTF-8, shown as U+FFFD", "あ".encode() + b"\xff", "\ufffd (character 2)"),
        ]
        for what, text, left_out in cases:
            with self.subTest(what):
                # Bytes that are not UTF-8 are said to be so before what they draw is named.
                invalid = "tilemo: warning: the text is not valid UTF-8 (byte 4 is 0xFF)\n" if b"\xff" in arg(text) else ""
                self.assert_run([text], 0, a, (invalid + "tilemo: warning: not in the font, left out of the art: %s\n" %
                                               left_out).encode())

    def test_usage_errors_give_2(self):
        english = {"LC_ALL": "C.UTF-8"}
        cases = [
            # An empty cell is told once, not for every line, in the Windows program's words and
            # with an English gloss outside a Japanese locale; --sjis tells it in code page 932.
            (["--fg", "", "a", "b", "c"], english, NO_FOREGROUND + " (no ink cell was given)"),
            (["--bg", "", "a"], english, NO_BACKGROUND + " (no blank cell was given)"),
            (["--fg", "", "a"], {"LC_ALL": "", "LC_MESSAGES": "ja_JP.UTF-8", "LANG": "C"}, NO_FOREGROUND),
            (["--bg", "", "a"], {"LC_ALL": "ja_JP.UTF-8", "LANG": "C"}, NO_BACKGROUND),
            (["--sjis", "--fg", "", "a"], {"LANG": "ja_JP.SJIS"}, NO_FOREGROUND),
            (["--sjis", "--bg", "", "a"], english, NO_BACKGROUND + " (no blank cell was given)"),
            (["--fg", "a\nb", "あ"], english, "the --fg cell holds a line break (CR or LF)"),
            (["--bg", "\r", "あ"], english, "the --bg cell holds a line break (CR or LF)"),
            (["--bogus"], english, "unknown option '--bogus'"),
            (["-x", "あ"], english, "unknown option '-x'"),
            (["--wrap", "0", "あ"], english, "--wrap needs a number of characters from 1 to 1000000000, not '0'"),
            (["--wrap=-1", "あ"], english, "--wrap needs a number of characters from 1 to 1000000000, not '-1'"),
            (["--wrap", "3x"], english, "--wrap needs a number of characters from 1 to 1000000000, not '3x'"),
            (["--wrap"], english, "option --wrap needs a value"),
            (["あ", "-f"], english, "option -f needs a value"),
            (["--list-fonts", "あ"], english, "--list-fonts takes no text"),
            (["--fg", b"\xe2\x96", "あ"], english, "the --fg cell is not valid UTF-8"),
            # With --sjis cells are code page 932 bytes like the text: UTF-8 ■ ends in A0, no
            # character there.
            (["--sjis", "--fg", "■".encode(), "a"], english, "the --fg cell is not valid code page 932"),
            (["--sjis", "--bg", b"\xa0", "a"], {"LANG": "ja_JP.SJIS"}, "the --bg cell is not valid code page 932"),
            # 0x80 alone is what the conversion puts for a character code page 932 lacks.
            (["--sjis", "--fg", b"\x80", "a"], english,
             "the --fg cell holds a character that code page 932 does not have"),
            # The shapes: packed art has its own characters, which code page 932 lacks, and block
            # elements only where they are one column.
            (["--sjis", "--pack", "half", "a"], english,
             "--pack draws block elements and braille, which code page 932 does not have; --sjis cannot go with it"),
            (["--pack", "quad", "--fg", "#", "a"], english,
             "--pack draws in its own characters; --fg, --bg and --shades cannot go with it"),
            (["--bg", ".", "--pack", "braille", "a"], english,
             "--pack draws in its own characters; --fg, --bg and --shades cannot go with it"),
            (["--pack", "half", "--shades", " #", "a"], english,
             "--pack draws in its own characters; --fg, --bg and --shades cannot go with it"),
            (["--pack", "sextant", "a"], english, "--pack needs half, quad or braille, not 'sextant'"),
            # Formats and their colours.
            (["--format", "gif", "a"], english, "--format needs text, ansi, html, svg or png, not 'gif'"),
            (["--format", "svg", "--fg", "#", "a"], english, "--format svg draws pixels; --fg, --bg and --pack cannot go with it"),
            (["--pack", "half", "--format", "png", "a"], english,
             "--format png draws pixels; --fg, --bg and --pack cannot go with it"),
            (["--ink-color", "red", "a"], english,
             "--ink-color and --blank-color colour the art; --format text has none (use ansi, html, svg or png)"),
            (["--format", "ansi", "--ink-color", "red,bleu", "a"], english,
             "--ink-color needs colours (#rgb, #rrggbb, a CSS colour name or none) or rainbow, not 'bleu'"),
            (["--format", "svg", "--blank-color", "#12", "a"], english,
             "--blank-color needs a colour (#rgb, #rrggbb, a CSS colour name) or none, not '#12'"),
            (["--sjis", "--format", "html", "a"], english,
             "--sjis writes the Windows program's art; --format, --align, --spacing and --scale cannot go with it"),
            (["--scale", "65", "a"], english, "--scale needs a number from 1 to 64, not '65'"),
            (["--spacing", "-101", "a"], english, "--spacing needs a number of pixels from -100 to 100, not '-101'"),
            (["--align", "middle", "a"], english, "--align needs left, center or right, not 'middle'"),
            (["--pack"], english, "option --pack needs a value"),
            (["--ambiguous-wide", "--pack", "half", "a"], english,
             "--pack half and quad draw block elements, which a terminal for --ambiguous-wide draws two columns "
             "wide; use --pack braille"),
            (["--pack=quad", "--ambiguous-wide", "a"], english,
             "--pack half and quad draw block elements, which a terminal for --ambiguous-wide draws two columns "
             "wide; use --pack braille"),
            (["--trim=yes", "a"], english, "option --trim takes no value"),
            # A value with control characters is quoted as a shell reads it back, never raw.
            (["--wrap", "\x1b]0;x\x07", "a"], english,
             "--wrap needs a number of characters from 1 to 1000000000, not $'\\e]0;x\\a'"),
            (["--bogus\x1b[2J", "a"], english, "unknown option $'--bogus\\e[2J'"),
            (["--shades", "\x1b", "a"], english, "--shades needs at least two cells, blank first, not $'\\e'"),
        ]
        unset = {k: v for k, v in self.env.items() if k not in ("LC_ALL", "LC_MESSAGES", "LANG")}
        for args, locale, message in cases:
            with self.subTest(args=args, locale=locale):
                self.env = dict(unset, **locale)
                code, out, err = self.run_tilemo(args)
                self.assertEqual((code, out), (2, b""))
                # With --sjis messages follow the locale: code page 932 only where it is Shift_JIS.
                encoding = "cp932" if "--sjis" in args and "SJIS" in locale.get("LANG", "") else "utf-8"
                self.assertEqual(err, ("tilemo: " + message + "\n").encode(encoding) + USAGE_LINE +
                                 b"       tilemo --list-fonts\n       tilemo --help | --version\n")

    def test_help_and_version_give_0(self):
        code, out, err = self.run_tilemo(["--help"])
        self.assertEqual((code, err), (0, b""))
        self.assertTrue(out.startswith(USAGE_LINE))
        code, out, err = self.run_tilemo(["--version"])
        self.assertEqual((code, err), (0, b""))
        self.assertRegex(out.decode(), r"^tilemo \d+\.\d+")

    def test_a_text_after_double_dash_is_text(self):
        self.write("font/mini.bdf", MINI)
        self.assert_run(["--", "-w"], 1, b"", ("tilemo: " + NOT_IN_FONT + "\n").encode())

    @unittest.skipIf(SANITIZED, "address space limits do not work with sanitizers")
    def test_memory_exhaustion_gives_4_and_writes_no_art(self):
        self.use_real_fonts("jiskan16.bdf")
        # 64 different kana with 100 000-byte cells would need about 1.6 GB of art, which the
        # glyph-name rules of --sjis build a row at a time in memory.
        text = "".join(chr(0x3042 + i) for i in range(64)).encode("cp932")
        args = ["--sjis", "--fg", "x" * 100000, "--bg", "y" * 100000, "あ".encode("cp932"), text]
        code, out, err = self.run_tilemo(args, limit_memory=512 * 1024 * 1024)
        self.assertEqual((code, err), (4, b"tilemo: Out of memory.\n"))
        self.assertEqual(len(out), 16 * (16 * 100000 + 2) + 0)  # only the first line's art

    @unittest.skipIf(SANITIZED, "address space limits do not work with sanitizers")
    def test_art_larger_than_memory_streams_out_in_the_default_mode(self):
        self.use_real_fonts("jiskan16.bdf")
        text = "".join(chr(0x3042 + i) for i in range(64))
        def limit():
            resource.setrlimit(resource.RLIMIT_AS, (512 * 1024 * 1024, 512 * 1024 * 1024))
        with open(os.devnull, "wb") as null:
            result = subprocess.run([TILEMO, "--fg", "x" * 100000, "--bg", "y" * 100000, text], cwd=self.dir,
                                    stdout=null, stderr=subprocess.PIPE, timeout=TIMEOUT, preexec_fn=limit,
                                    env=self.env)
        self.assertEqual((result.returncode, result.stderr), (0, b""))


SYSTEM_FONTS = "/usr/share/fonts/X11/misc"


IPA_GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"  # installed by set-up


def sfnt_glyph_count(path):
    """The numGlyphs of a TrueType font's maxp table."""
    with open(path, "rb") as f:
        data = f.read()
    tables = struct.unpack(">H", data[4:6])[0]
    for i in range(tables):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        if tag == b"maxp":
            return struct.unpack(">H", data[offset + 4:offset + 6])[0]
    raise ValueError("no maxp table in " + path)


def latin_bdf(ascent, descent, *glyphs):
    """A small ISO8859-1 font; each glyph is (character, BBX "w h x y", advance, rows)."""
    body = "".join("STARTCHAR c%d\nENCODING %d\nDWIDTH %d 0\nBBX %s\nBITMAP\n%s\nENDCHAR\n" % (
        ord(c), ord(c), advance, box, "\n".join(rows)) for c, box, advance, rows in glyphs)
    return ("STARTFONT 2.1\nFONT -latin\nSIZE 8 75 75\nSTARTPROPERTIES 4\nFONT_ASCENT %d\nFONT_DESCENT %d\n"
            'CHARSET_REGISTRY "ISO8859"\nCHARSET_ENCODING "1"\nENDPROPERTIES\nCHARS %d\n%sENDFONT\n' % (
                ascent, descent, len(glyphs), body)).encode("ascii")


def sfnt(tables):
    """A TrueType file of the tables given by tag, the table directory in tag order."""
    tags = sorted(tables)
    power = 1 << (len(tags).bit_length() - 1)
    out = struct.pack(">IHHHH", 0x00010000, len(tags), power * 16, power.bit_length() - 1, (len(tags) - power) * 16)
    body = b""
    for tag in tags:
        data = tables[tag] + b"\0" * (-len(tables[tag]) % 4)
        checksum = sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF
        out += struct.pack(">4sIII", tag.encode(), checksum, 12 + 16 * len(tags) + len(body), len(tables[tag]))
        body += data
    return out + body


def sfnt_tables(characters, em=16, ascent=12, descent=4):
    """head, hhea, hmtx and a format 4 cmap for glyphs 1, 2, ... of the characters (code points,
    ascending), each one em wide; indexToLocFormat 1 (long offsets)."""
    glyphs = len(characters) + 1
    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, em, 0, 0,
                       0, -descent, em, ascent, 0, 8, 2, 1, 0)
    hhea = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, ascent, -descent, 0, em, 0, 0, em, 1, 0, 0,
                       0, 0, 0, 0, 0, glyphs)
    segments = len(characters) + 1  # one a character, and the closing 0xFFFF
    ends = list(characters) + [0xFFFF]
    deltas = [(glyph - c) & 0xFFFF for glyph, c in enumerate(characters, 1)] + [1]
    power = 1 << (segments.bit_length() - 1)
    subtable = (struct.pack(">HHHH", segments * 2, power * 2, power.bit_length() - 1, (segments - power) * 2) +
                struct.pack(">%dH" % segments, *ends) + b"\0\0" + struct.pack(">%dH" % segments, *ends) +
                struct.pack(">%dH" % segments, *deltas) + b"\0\0" * segments)
    cmap = struct.pack(">HHHHIHHH", 0, 1, 3, 1, 12, 4, 6 + len(subtable), 0) + subtable
    return {"head": head, "hhea": hhea, "hmtx": struct.pack(">HH", em, 0) * glyphs, "cmap": cmap}


def square_glyph(size):
    """glyf data of one square contour from (0, 0) to (size, size), in font units."""
    corners = [(0, 0), (0, size), (size, size), (size, 0)]
    steps = list(zip([(0, 0)] + corners, corners))
    return (struct.pack(">hhhhhHH", 1, 0, 0, size, size, 3, 0) + b"\x01" * 4 +
            b"".join(struct.pack(">h", b[0] - a[0]) for a, b in steps) +
            b"".join(struct.pack(">h", b[1] - a[1]) for a, b in steps))


def outline_ttf(glyphs):
    """A TrueType font of outlines, 16 units an em (a unit a pixel at 16 px): glyphs maps each
    character to its glyf data."""
    characters = sorted(glyphs)
    glyf, loca = b"", [0]
    for c in characters:
        glyf += glyphs[c] + b"\0" * (-len(glyphs[c]) % 4)
        loca.append(len(glyf))
    tables = sfnt_tables(characters)
    tables["maxp"] = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, len(characters) + 1, 64, 4, 0, 0, 2,
                                 0, 0, 0, 0, 0, 0, 0, 0)
    tables["loca"] = struct.pack(">%dI" % (len(loca) + 1), 0, *loca)  # glyph 0 is empty
    tables["glyf"] = glyf
    return sfnt(tables)


def strike_ttf(characters, ppem):
    """A face of one bitmap strike ppem pixels tall and no outlines, as a colour emoji font is
    made: each character a square of ink ppem pixels wide (EBLC and EBDT, image format 1)."""
    image = struct.pack(">BBbbB", ppem, ppem, 0, ppem * 3 // 4, ppem) + b"\xff" * ((ppem + 7) // 8 * ppem)
    offsets = [i * len(image) for i in range(len(characters) + 1)]
    ebdt = struct.pack(">I", 0x00020000) + image * len(characters)
    subtables = struct.pack(">HHI", 1, len(characters), 8)  # glyphs 1 to n, their subtable 8 bytes on
    subtables += struct.pack(">HHI", 1, 1, 4) + struct.pack(">%dI" % len(offsets), *offsets)
    line = struct.pack(">bbBbbbbbbbbb", ppem * 3 // 4, -(ppem // 4), ppem, 1, 0, 0, 0, 0, 0, 0, 0, 0)
    size = struct.pack(">IIII", 8 + 48, len(subtables), 1, 0) + line + line + struct.pack(
        ">HHBBBb", 1, len(characters), ppem, ppem, 1, 1)
    tables = sfnt_tables(characters)
    tables["maxp"] = struct.pack(">IH", 0x00005000, len(characters) + 1)
    tables["EBLC"] = struct.pack(">II", 0x00020000, 1) + size + subtables
    tables["EBDT"] = ebdt
    return sfnt(tables)


class FontTest(ScratchCase):
    """Fonts found on the search path, several fonts in one line, and fonts that cannot be used
    (exit status 3)."""

    def test_the_ends_of_the_half_width_katakana_draw_from_a_jis_x_0201_font(self):
        """｡ (U+FF61) and ﾟ (U+FF9F), the first and the last half-width katakana, are the bytes
        0xA1 and 0xDF of a JIS X 0201 font: each draws, with no warning."""
        font = "/usr/share/fonts/X11/misc/8x16rk.pcf.gz"
        if not os.path.exists(font):
            self.skipTest("xfonts-base is not installed")
        arts = []
        for text in ("｡", "ﾟ", "ﾊﾟ"):
            with self.subTest(text):
                code, out, err = self.run_tilemo(["-f", font, "--fg", "#", "--bg", ".", text])
                self.assertEqual((code, err), (0, b""))
                self.assertIn(b"#", out)
                arts.append(out)
        self.assertNotEqual(arts[0], arts[1])

    def test_sjis_draws_a_font_of_another_format_by_encoding(self):
        """--sjis finds glyphs by their JIS names in a BDF only; a PCF, a compressed font or an
        outline font, by path or by its name on the path, draws by encoding: the default mode's
        art in code page 932 with CR LF."""
        k14 = "/usr/share/fonts/X11/misc/k14.pcf.gz"
        cases = [("a compressed PCF by path", k14), ("a name on the font path", "k14"),
                 ("an outline font by path", IPA_GOTHIC), ("an installed family", "IPAGothic")]
        for what, font in cases:
            with self.subTest(what):
                if not os.path.exists(k14) or not os.path.exists(IPA_GOTHIC):
                    self.skipTest("xfonts-base or fonts-ipafont-gothic is not installed")
                code, art, err = self.run_tilemo(["-f", font, "--fg", "#", "--bg", ".", "日本"])
                self.assertEqual((code, err), (0, b""))
                self.assert_run(["--sjis", "-f", font, "--fg", b"#", "--bg", b".", "日本".encode("cp932")], 0,
                                art.replace(b"\n", b"\r\n"), what=what)
        # Characters the font lacks are left out with the usual warning; none drawn is the status.
        code, art, err = self.run_tilemo(["-f", k14, "--sjis", "日".encode("cp932") + "Ⅸ".encode("cp932")])
        self.assertEqual((code, err), (0, "tilemo: warning: not in the font, left out of the art: Ⅸ (character 2)\n".encode()))
        self.assert_run(["-f", k14, "--sjis", "Ⅸ".encode("cp932")], 1, b"", ("tilemo: " + NOT_IN_FONT + "\n").encode())

    def searched(self):
        """The folders a run in this test's environment searches, as its messages list them."""
        folders = ["font", self.path("home", ".local/share/tilemo/fonts"), self.path("data", "tilemo/fonts")]
        folders += [f for f in ("/usr/share/fonts/X11/misc", "/usr/share/fonts/X11/75dpi",
                                "/usr/share/fonts/X11/100dpi", "/usr/share/fonts/X11/cyrillic",
                                "/usr/local/share/fonts/X11/misc") if os.path.isdir(f)]
        return ", ".join(folders)

    def test_font_file_errors_give_3(self):
        self.write("plain", b"not a folder")
        self.write("notes.bdf", b"just some notes\n")
        self.write("cut.pcf.gz", gzip.compress(MINI)[:40])
        os.symlink("loop.bdf", self.path("loop.bdf"))
        cases = [
            ("a name on no folder of the path", ["-f", "missing"],
             "tilemo: no font missing on the font path nor among the installed fonts' families; searched " +
             self.searched()),
            ("a missing path", ["-f", "/nonexistent/x.bdf"], "tilemo: /nonexistent/x.bdf: No such file or directory"),
            # The system's own words for the cause, not a guess at it.
            ("a folder", ["-f", "/"], "tilemo: /: Is a directory"),
            ("a symbolic link loop", ["-f", "./loop.bdf"], "tilemo: ./loop.bdf: Too many levels of symbolic links"),
            ("a path through a file", ["-f", "plain/x.bdf"], "tilemo: plain/x.bdf: Not a directory"),
            ("a missing path with Japanese", ["-f", "ない フォント/字.bdf"],
             "tilemo: ない フォント/字.bdf: No such file or directory"),
            ("a file that is no font", ["-f", "./notes.bdf"],
             "tilemo: ./notes.bdf: " + NOT_A_FONT),
            ("a gzip file cut short", ["-f", "./cut.pcf.gz"], "tilemo: ./cut.pcf.gz: the compressed data ends too soon"),
            ("the second of two fonts", ["-f", "./notes.bdf", "-f", "./nowhere.bdf"], "tilemo: ./nowhere.bdf: No such file or directory"),
        ]
        for what, options, message in cases:
            with self.subTest(what):
                self.assert_run(options + ["あ", "あい"], 3, b"", (message + "\n").encode())
        # --sjis takes a name from ./font as the Windows program does; its path is code page 932
        # bytes, and so is the message.
        os.mkdir(self.path("font", "folder.bdf"))
        for options, message in ((["-f", "missing.bdf"], "tilemo: ./font/missing.bdf: No such file or directory"),
                                 (["-f", "folder.bdf"], "tilemo: ./font/folder.bdf: Is a directory")):
            with self.subTest(options):
                self.assert_run(["--sjis"] + options + ["あ".encode("cp932")], 3, b"", (message + "\n").encode())
        path = "字/フォント.bdf".encode("cp932")
        self.assert_run(["--sjis", "-f", path, "あ".encode("cp932")], 3, b"",
                        b"tilemo: " + path.decode("cp932").encode() + b": No such file or directory\n")

    def test_tilemo_font_is_looked_up_as_f_looks_up_a_name(self):
        """TILEMO_FONT names what -f names: an installed family, a face of a collection, a name on
        the path; the art is the same either way."""
        if not os.path.exists(IPA_GOTHIC) or not DEJAVU_SANS:
            self.skipTest("fonts-ipafont-gothic or fonts-dejavu-core is not installed")
        with open(DEJAVU_SANS, "rb") as dejavu, open(IPA_GOTHIC, "rb") as ipa:
            self.write("both.ttc", collection(dejavu.read(), ipa.read()))
        self.write("p/mini.bdf", MINI)
        self.env["TILEMO_FONT_PATH"] = self.path("p")
        for name in ("IPAGothic", "both.ttc:1", "mini"):
            with self.subTest(name):
                code, art, err = self.run_tilemo(["-f", name, "--fg", "#", "--bg", ".", "あい"])
                self.assertEqual((code, err), (0, b""))
                self.assertIn(b"#", art)
                self.env["TILEMO_FONT"] = name
                self.assert_run(["--fg", "#", "--bg", ".", "あい"], 0, art, what="TILEMO_FONT=" + name)
                del self.env["TILEMO_FONT"]

    def test_messages_say_what_is_wrong_with_the_font_asked_for(self):
        if not DEJAVU_SANS:
            self.skipTest("fonts-dejavu-core is not installed")
        with open(DEJAVU_SANS, "rb") as dejavu:
            self.write("two.ttc", collection(dejavu.read(), dejavu.read()))
        self.write("junk.ttf", b"just some notes\n")
        self.write("odd\x1b[31m.bdf", b"just some notes\n")
        faces = "; FILE:N takes a face number from 0 to 65535"
        not_found = " on the font path nor among the installed fonts' families; searched " + self.searched()
        cases = [
            # (what, options, environment, message)
            ("a family installed nowhere", ["-f", "IPAexGothic"], {}, "no font IPAexGothic" + not_found),
            ("TILEMO_FONT naming nothing", [], {"TILEMO_FONT": "IPAexGothic"},
             "TILEMO_FONT names IPAexGothic, which is neither" + not_found),
            ("a negative face", ["-f", "two.ttc:-1"], {}, "two.ttc: no face '-1'" + faces),
            ("a face that is no number", ["-f", "./two.ttc:abc"], {}, "./two.ttc: no face 'abc'" + faces),
            ("a face beyond any collection", ["-f", "two.ttc:70000"], {}, "two.ttc: no face '70000'" + faces),
            ("a face past the last", ["-f", "two.ttc:2"], {}, "two.ttc: has 2 faces; no face 2"),
            ("a bad face in TILEMO_FONT", [], {"TILEMO_FONT": "two.ttc:x"}, "TILEMO_FONT: two.ttc: no face 'x'" + faces),
            ("a file no reader takes, every format named", ["-f", "./junk.ttf"], {}, "./junk.ttf: " + NOT_A_FONT),
            # Escape sequences in names never reach the terminal raw.
            ("a name with escapes", ["-f", "evil\x1b]0;pwned\x07"], {}, "no font $'evil\\e]0;pwned\\a'" + not_found),
            ("a missing path with escapes", ["-f", "./x\x1b[2J.bdf"], {}, "$'./x\\e[2J.bdf': No such file or directory"),
            ("a file with escapes that is no font", ["-f", "./odd\x1b[31m.bdf"], {},
             "$'./odd\\e[31m.bdf': " + NOT_A_FONT),
        ]
        for what, options, environment, message in cases:
            with self.subTest(what):
                saved = dict(self.env)
                self.env.update(environment)
                self.assert_run(options + ["あ"], 3, b"", ("tilemo: " + message + "\n").encode())
                self.env = saved

    def test_help_gives_as_names_on_the_font_path_names_that_are_there(self):
        if not os.path.exists(os.path.join(SYSTEM_FONTS, "k14.pcf.gz")):
            self.skipTest("xfonts-base is not installed")
        code, help_text, _ = self.run_tilemo(["--help"])
        example = re.search(r"name on the font path\s+\(such as ([^;)]*)", help_text.decode())
        self.assertTrue(example, help_text)
        names = re.split(r",\s*|\s+or\s+", example.group(1).strip())
        code, listing, err = self.run_tilemo(["--list-fonts"])
        listed = {line.split("\t")[0] for line in listing.decode().splitlines()}
        for name in names:
            with self.subTest(name):
                self.assertIn(name, listed)
                code, out, err = self.run_tilemo(["-f", name, "あ"])
                self.assertEqual((code, err), (0, b""))

    def test_options_only_outline_fonts_answer_warn_with_bitmap_fonts(self):
        """--size and --shades change nothing in a bitmap font's art: a warning says so, and the
        art and the exit status are what they are without them."""
        self.write("font/mini.bdf", MINI)
        plain = ["--fg", "#", "--bg", "."]
        cases = [
            # (what, options, the same art without them, warning)
            ("--size", ["--size", "48"] + plain, plain, SIZE_WITH_BITMAP_FONTS),
            ("--shades", ["--shades", ".#"], plain, SHADES_WITH_BITMAP_FONTS),
            ("both", ["--size=9", "--shades", ".#"], plain, SIZE_WITH_BITMAP_FONTS + SHADES_WITH_BITMAP_FONTS),
            ("--size with --sjis", ["--sjis", "--size", "48"] + plain, ["--sjis"] + plain, SIZE_WITH_BITMAP_FONTS),
        ]
        for what, options, without, warning in cases:
            with self.subTest(what):
                text = "あい".encode("cp932") if "--sjis" in options else "あい"
                code, art, err = self.run_tilemo(without + [text])
                self.assertEqual((code, err), (0, b""))
                self.assert_run(options + [text], 0, art, warning, what=what)
        # A line that fails keeps its status; the warning is said once, before it.
        self.assert_run(["--size", "48", "う"], 1, b"", SIZE_WITH_BITMAP_FONTS + ("tilemo: " + NOT_IN_FONT + "\n").encode())
        # With an outline font among the fonts, the options do something, and nothing is said.
        if os.path.exists(IPA_GOTHIC):
            code, out, err = self.run_tilemo(["-f", "mini", "-f", IPA_GOTHIC, "--size", "24", "--shades", ".#", "あ字"])
            self.assertEqual((code, err), (0, b""))

    def test_text_in_another_encoding_is_said_to_be(self):
        self.write("font/mini.bdf", MINI)
        not_cp932 = ("tilemo: the text is not code page 932: it reads as UTF-8 (--sjis takes code page 932 bytes; "
                     "leave --sjis out for UTF-8)\n").encode()
        cases = [
            # (what, options, status, message)
            ("UTF-8 text with --sjis", ["--sjis", "日本".encode()], 1, not_cp932),
            ("UTF-8 kana with --sjis", ["--sjis", "あい".encode()], 1, not_cp932),
            ("UTF-8 on standard input with --sjis", ["--sjis"], 1, b"tilemo: line 1: " + not_cp932[len(b"tilemo: "):]),
            # ASCII is the same in both: the refusal is the Windows program's own.
            ("ASCII with --sjis", ["--sjis", b"abc"], 1, ("tilemo: " + NOT_FULL_WIDTH + "\n").encode()),
            ("bytes that are no UTF-8", [b"\xff\xfe"], 1, b"tilemo: the text is not valid UTF-8 (byte 1 is 0xFF)\n"),
            ("a sequence cut short", ["あ".encode()[:2]], 1, b"tilemo: the text is not valid UTF-8 (byte 1 is 0xE3)\n"),
            ("a document", ["--format", "html", b"\xff"], 1, b"tilemo: the text is not valid UTF-8 (byte 1 is 0xFF)\n"),
        ]
        for what, args, status, message in cases:
            with self.subTest(what):
                stdin = "日本\n".encode() if args == ["--sjis"] else b""
                self.assert_run(args, status, b"", message, stdin=stdin)

    def test_checks_come_before_the_font_is_opened(self):
        self.assert_run(["--sjis", "-f", "missing.bdf", "abc"], 1, b"", ("tilemo: " + NOT_FULL_WIDTH + "\n").encode())

    def test_a_bare_name_not_on_the_path_is_a_file_here(self):
        self.write("here.bdf", MINI)
        self.assert_run(["-f", "here.bdf", "--fg", "#", "--bg", ".", "あい"], 0, MINI_PICTURE.encode())

    def test_the_search_path_and_the_default_font(self):
        one = lambda rows: bdf(glyph("2422", 8, rows))  # あ alone
        self.write("p1/f.bdf", one(["f0"]))
        self.write("p2/f.bdf", one(["0f"]))
        self.write("p2/g.bdf", one(["ff"]))
        self.write("xdg/tilemo/fonts/h.bdf", one(["3c"]))
        self.write("dirs2/tilemo/fonts/i.bdf", one(["c3"]))
        self.env["TILEMO_FONT_PATH"] = self.path("p1") + ":" + self.path("p2")
        self.env["XDG_DATA_HOME"] = self.path("xdg")
        self.env["XDG_DATA_DIRS"] = self.path("dirs1") + ":" + self.path("dirs2")
        cases = [
            ("the first folder of TILEMO_FONT_PATH", ["-f", "f"], "####...."),
            ("a later folder", ["-f", "g.bdf"], "########"),
            ("XDG_DATA_HOME", ["-f", "h"], "..####.."),
            ("an XDG_DATA_DIRS folder", ["-f", "i"], "##....##"),
        ]
        for what, options, row in cases:
            with self.subTest(what):
                self.assert_run(options + ["--fg", "#", "--bg", ".", "あ"], 0, (row + "\n").encode())
        self.env["TILEMO_FONT"] = "g"
        self.assert_run(["--fg", "#", "--bg", ".", "あ"], 0, b"########\n", what="TILEMO_FONT")
        self.write("font/z.bdf", one(["18"]))
        self.assert_run(["--fg", "#", "--bg", ".", "あ"], 0, b"...##...\n", what="./font comes first")
        self.env["TILEMO_FONT"] = "nope"
        os.remove(self.path("font", "z.bdf"))
        code, out, err = self.run_tilemo(["あ"])
        self.assertEqual((code, out), (3, b""))
        self.assertTrue(err.startswith(b"tilemo: TILEMO_FONT names nope, which is neither on the font path nor among "
                                       b"the installed fonts' families; searched font, "), err)
        del self.env["TILEMO_FONT"]
        if REAL_FONTS:
            # (The first font with kana comes only after jiskan16, which a system may have too.)
            self.env["TILEMO_FONT_PATH"] += ":" + REAL_FONTS
            self.assert_run(["あ"], 0, utf8_art(self.engine_art("あ", path=os.path.join(REAL_FONTS, "jiskan16.bdf"))),
                            what="jiskan16 before the other fonts with kana")

    def test_folder_order_comes_before_format_order(self):
        """-f k finds k.bdf.gz in the first folder of TILEMO_FONT_PATH before k.bdf in the second,
        though within one folder .bdf comes first; the gzip stream carries every optional header
        field (FEXTRA, FNAME, FCOMMENT, FHCRC), as gzip and other tools may write them."""
        one = lambda rows: bdf(glyph("2422", 8, rows))  # あ alone
        font = one(["f0"])
        header = b"\x1f\x8b\x08\x1e" + bytes(4) + b"\x00\x03" + struct.pack("<H", 4) + b"ab\x02\x00"
        header += b"k.bdf\x00" + b"a comment\x00"
        header += struct.pack("<H", zlib.crc32(header) & 0xFFFF)
        deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
        body = deflate.compress(font) + deflate.flush()
        self.write("p1/k.bdf.gz", header + body + struct.pack("<II", zlib.crc32(font), len(font)))
        self.write("p2/k.bdf", one(["0f"]))
        self.env["TILEMO_FONT_PATH"] = self.path("p1") + ":" + self.path("p2")
        self.assert_run(["-f", "k", "--fg", "#", "--bg", ".", "あ"], 0, b"####....\n")
        self.write("p1/k.bdf", one(["3c"]))
        self.assert_run(["-f", "k", "--fg", "#", "--bg", ".", "あ"], 0, b"..####..\n", what="in one folder .bdf first")

    def test_the_systems_jiskan16_from_any_folder(self):
        if not os.path.exists(os.path.join(SYSTEM_FONTS, "jiskan16.pcf.gz")) or not REAL_FONTS:
            self.skipTest("xfonts-base is not installed")
        expected = utf8_art(self.engine_art("日本", path=os.path.join(REAL_FONTS, "jiskan16.bdf")))
        result = subprocess.run([TILEMO, "日本"], cwd="/", capture_output=True, timeout=TIMEOUT, env=self.env)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assert_art(result.stdout, expected, "tilemo 日本 in /")

    def test_the_default_font_draws_half_width_text_from_its_jis_x_0201_partner(self):
        pairs = [("jiskan16", "8x16rk"), ("jiskan24", "12x24rk"), ("k14", "7x14-JISX0201.1976-0")]
        if not all(os.path.exists(os.path.join(SYSTEM_FONTS, name + ".pcf.gz")) for pair in pairs for name in pair):
            self.skipTest("xfonts-base is not installed")
        text = "Hello 日本 ｱ"
        for font, partner in pairs:
            with self.subTest(font):
                # jiskan16 is the default of its own; the others are named by TILEMO_FONT.
                self.env.pop("TILEMO_FONT", None)
                if font != "jiskan16":
                    self.env["TILEMO_FONT"] = font
                code, expected, err = self.run_tilemo(["-f", font, "-f", partner, text])
                self.assertEqual((code, err), (0, b""))
                self.assert_run([text], 0, expected)
        del self.env["TILEMO_FONT"]
        # Another default font: the first JIS X 0201 font on the path of its ascent and descent
        # (the kana fixture's 2 and 0); a taller one comes first in the folder and is passed over.
        roman = lambda ascent, rows: latin_bdf(ascent, 0, ("A", "4 %d 0 0" % len(rows), 4, rows)).replace(
            b'"ISO8859"\nCHARSET_ENCODING "1"', b'"JISX0201.1976"\nCHARSET_ENCODING "0"')
        self.write("font/kana.bdf", MINI)
        self.write("p/a-tall.bdf", roman(3, ["f0", "f0", "f0"]))
        self.write("p/roman.bdf", roman(2, ["e0", "a0"]))
        self.env["TILEMO_FONT_PATH"] = self.path("p")
        self.assert_run(["--fg", "#", "--bg", ".", "あA"], 0, b"#......####.\n.######.#.#.\n")
        os.remove(self.path("p", "roman.bdf"))
        self.assert_run(["--fg", "#", "--bg", ".", "あA"], 0, b"#......#\n.######.\n",
                        "tilemo: warning: not in the font, left out of the art: A (character 2)\n".encode())

    def test_a_space_no_font_has_is_blank_half_the_full_width(self):
        # k14 has no space of ASCII's; its ideographic space is 14 pixels wide, so a space is 7.
        if not os.path.exists(os.path.join(SYSTEM_FONTS, "k14.pcf.gz")):
            self.skipTest("xfonts-base is not installed")
        rows = lambda text: self.run_tilemo(["-f", "k14", "--fg", "#", "--bg", ".", text])[1].splitlines()
        left, right = rows("日本"), rows("語")
        for space in (" ", "\u00a0", "\u2003"):
            with self.subTest(hex(ord(space))):
                self.assert_run(["-f", "k14", "--fg", "#", "--bg", ".", "日本" + space + "語"], 0,
                                b"".join(l + b"." * 7 + r + b"\n" for l, r in zip(left, right)))
        self.assert_run(["-f", "k14", "--fg", "#", "--bg", ".", " "], 0, b".......\n" * 14, what="a space alone")

    def test_a_font_that_cannot_be_drawn_at_the_size_is_left_out_while_another_can(self):
        # A face of bitmaps alone, 9 pixels tall (as a colour emoji font has 109 only), after an
        # outline font that draws at any size.
        self.write("outline.ttf", outline_ttf({ord("A"): square_glyph(8)}))
        self.write("strike.ttf", strike_ttf([ord("A"), ord("B")], 9))
        unsized = "./strike.ttf: cannot be drawn 16 pixels tall: it has bitmaps of 9 px only"
        code, alone, err = self.run_tilemo(["-f", "./outline.ttf", "A"])
        self.assertEqual((code, err), (0, b""))
        self.assert_run(["-f", "./outline.ttf", "-f", "./strike.ttf", "A"], 0, alone,
                        ("tilemo: warning: %s; left out\n" % unsized).encode())
        self.assert_run(["-f", "./strike.ttf", "-f", "./strike.ttf", "A"], 3, b"",
                        ("tilemo: %s\ntilemo: %s\n" % (unsized, unsized)).encode(), what="no font can draw")
        code, out, err = self.run_tilemo(["-f", "./strike.ttf", "--size", "9", "--fg", "#", "--bg", ".", "AB"])
        self.assertEqual((code, err), (0, b""), "at its own size")
        self.assertIn(b"#" * 18, out)
        self.env["TILEMO_FONT_PATH"] = self.dir
        listing = [line for line in self.run_tilemo(["--list-fonts"])[1].decode().splitlines()
                   if line.endswith("\t" + self.dir)]
        self.assertEqual(listing, ["outline\tTrueType\tscalable\tUnicode\t2 glyphs\t" + self.dir,
                                   "strike\tTrueType\t9 px\tUnicode\t3 glyphs\t" + self.dir])

    def test_a_glyph_that_cannot_be_loaded_fails_its_own_line(self):
        # The outline of A promises 100 points and holds one flag: FreeType reads the font, and
        # refuses that glyph alone.
        broken_a = struct.pack(">hhhhhH", 1, 0, 0, 8, 8, 99) + b"\0\0\x01"
        self.write("badA.ttf", outline_ttf({ord("A"): broken_a, ord("g"): square_glyph(4)}))
        code, g, err = self.run_tilemo(["-f", "./badA.ttf", "g"])
        self.assertEqual((code, err), (0, b""))
        self.assertIn("■", g.decode())
        message = "./badA.ttf: cannot render U+0041 (glyph 1): invalid outline"
        self.assert_run(["-f", "./badA.ttf"], 1, g + b"\n" + g, ("tilemo: line 2: %s\n" % message).encode(),
                        stdin=b"g\nA\ng\n")
        self.assert_run(["-f", "./badA.ttf", "gA"], 1, b"", ("tilemo: %s\n" % message).encode())
        # A file that cannot be read at all still ends the run.
        self.write("cut.ttf", outline_ttf({ord("g"): square_glyph(4)})[:40])
        self.assert_run(["-f", "./cut.ttf"], 3, b"", b"tilemo: ./cut.ttf: cannot open the face: invalid stream operation\n",
                        stdin=b"g\ng\n")

    def test_each_character_from_the_first_font_that_has_it_on_one_baseline(self):
        self.write("font/kana.bdf", MINI)  # あ and い, two rows above the baseline
        self.write("latin.bdf", latin_bdf(1, 1, ("g", "3 2 0 -1", 4, ["e0", "20"]), ("a", "2 1 0 0", 3, ["c0"])))
        # The line spans the kana's ascent (2) and the Latin descent (1); g hangs below the baseline.
        self.assert_run(["-f", "kana", "-f", "./latin.bdf", "--fg", "#", "--bg", ".", "あgaい"], 0,
                        b"#......#.......############\n"
                        b".######.###.##.#..........#\n"
                        b"..........#................\n")


class FontSourcesTest(ScratchCase):
    """Fonts that are no plain file on the path: from a pipe, cut short, in a folder that cannot
    be listed."""

    def run_shell(self, command, stdin=b"", limit_memory=None):
        """A command line as a user types it in bash, with $TILEMO the program."""
        def limit():
            if limit_memory:
                resource.setrlimit(resource.RLIMIT_AS, (limit_memory, limit_memory))
        # In a session of its own, so that a pipeline that outlives the timeout (a font read for
        # ever) is ended whole rather than left running after bash.
        with subprocess.Popen(["bash", "-c", command], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, cwd=self.dir, preexec_fn=limit, start_new_session=True,
                              env=dict(self.env, TILEMO=TILEMO)) as shell:
            try:
                out, err = shell.communicate(stdin, timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                os.killpg(shell.pid, signal.SIGKILL)
                raise
        return shell.returncode, out, err

    def test_a_font_from_a_pipe_is_read_into_memory(self):
        self.write("mini.bdf", MINI)
        self.write("mini.bdf.gz", gzip.compress(MINI))
        cells = " --fg '#' --bg . あい"
        cases = [
            ("standard input", "cat mini.bdf | $TILEMO -f /dev/stdin" + cells),
            ("process substitution", "$TILEMO -f <(cat mini.bdf)" + cells),
            ("gzip-compressed, from a pipe", "cat mini.bdf.gz | $TILEMO -f /dev/stdin" + cells),
            ("a FIFO", "mkfifo fifo && { cat mini.bdf > fifo & } && $TILEMO -f ./fifo" + cells),
            ("beside a font from a file", "$TILEMO -f <(cat mini.bdf) -f ./mini.bdf" + cells),
        ]
        for what, command in cases:
            with self.subTest(what):
                self.assertEqual(self.run_shell(command), (0, MINI_PICTURE.encode(), b""))
                if os.path.exists(self.path("fifo")):
                    os.remove(self.path("fifo"))
        self.assertEqual(self.run_shell("echo just some notes | $TILEMO -f /dev/stdin あ"),
                         (3, b"", ("tilemo: /dev/stdin: %s\n" % NOT_A_FONT).encode()))

    @unittest.skipIf(SANITIZED, "address space limits do not work with sanitizers")
    def test_a_pipe_too_large_for_memory_gives_4(self):
        # It starts as a font does, and memory runs out before it reaches the most a font may hold.
        self.assertEqual(self.run_shell("{ echo STARTFONT 2.1; cat /dev/zero; } | $TILEMO -f /dev/stdin あ",
                                        limit_memory=192 * 1024 * 1024),
                         (4, b"", b"tilemo: Out of memory.\n"))

    def test_a_font_that_never_ends_stops_by_itself(self):
        not_a_font = b"tilemo: %s: " + NOT_A_FONT.encode() + b"\n"
        too_long = b"tilemo: /dev/stdin: holds more than 256 MiB, more than any font\n"
        cases = [
            # Refused by the first bytes, read no further.
            ("a character device", "$TILEMO -f /dev/zero あ", 3, b"", not_a_font % b"/dev/zero"),
            ("the default font", "TILEMO_FONT=/dev/zero $TILEMO あ", 3, b"", not_a_font % b"/dev/zero"),
            ("yes on standard input", "yes | $TILEMO -f /dev/stdin あ", 3, b"", not_a_font % b"/dev/stdin"),
            # The writer is stopped by the pipe closing early (SIGPIPE, 128 + 13), not let finish.
            ("a pipe of 300 MB of zeros", "head -c 300M /dev/zero | $TILEMO -f /dev/stdin あ; echo ${PIPESTATUS[@]}",
             0, b"141 3\n", not_a_font % b"/dev/stdin"),
            # A font's first bytes, then more than any font has.
            ("endless after a BDF's first line", "{ echo STARTFONT 2.1; yes; } | $TILEMO -f /dev/stdin あ", 3, b"",
             too_long),
            ("yes as the font of --sjis", "yes | $TILEMO --sjis -f /dev/stdin $(printf '\\x82\\xa0')", 3, b"",
             too_long),
        ]
        for what, command, status, out, err in cases:
            with self.subTest(what):
                self.assertEqual(self.run_shell(command), (status, out, err))

    def test_a_bdf_cut_short_is_refused_while_a_wanted_glyph_is_missing(self):
        cut_before_i = MINI[:MINI.index(b"STARTCHAR 2424")]
        self.write("cut.bdf", cut_before_i)
        self.write("cut-in-glyph.bdf", cut_before_i + b"STARTCHAR 2424\nENCODING 9252\nBBX 12 2 0 0\nBITMAP\nfff0\n")
        refused = b"tilemo: ./%s: the BDF font is cut off by the end of the file: no ENDFONT line\n"
        cases = [
            ("every wanted glyph comes before the cut", ["-f", "./cut.bdf", "あ"], 0, b"#......#\n.######.\n", b""),
            ("a wanted glyph after the cut", ["-f", "./cut.bdf", "あい"], 3, b"", refused % b"cut.bdf"),
            ("a character the font lacks, looked for to the cut", ["-f", "./cut.bdf", "あう"], 3, b"",
             refused % b"cut.bdf"),
            ("cut in a wanted glyph", ["-f", "./cut-in-glyph.bdf", "い"], 3, b"", refused % b"cut-in-glyph.bdf"),
        ]
        for what, args, status, out, err in cases:
            with self.subTest(what):
                self.assert_run(args[:2] + ["--fg", "#", "--bg", "."] + args[2:], status, out, err)
        if REAL_FONTS:
            with open(os.path.join(REAL_FONTS, "k14.bdf"), "rb") as f:
                self.write("t.bdf", f.read(300000))
            self.assert_run(["-f", "./t.bdf", "あ龜"], 3, b"", refused % b"t.bdf", what="k14 cut at 300000 bytes")

    def test_a_compressed_font_whose_check_sums_fail_gives_3_whatever_the_text(self):
        # Stored deflate blocks: a byte changed in the data changes nothing but the check sum.
        def member(data, crc=None, size=None, header_crc=None):
            deflate = zlib.compressobj(0, zlib.DEFLATED, -15)
            body = deflate.compress(data) + deflate.flush()
            header = b"\x1f\x8b\x08" + bytes([0x02 if header_crc is not None else 0]) + bytes(6)
            if header_crc is not None:
                header += struct.pack("<H", header_crc)
            return header + body + struct.pack("<II", zlib.crc32(data) if crc is None else crc,
                                               len(data) if size is None else size)
        # Glyphs no text asks for follow, so that reading could stop far before the trailer.
        font = MINI.replace(b"ENDFONT\n", b"".join(
            glyph("%x" % code, 8, ["ff"]).encode() for code in range(0x3021, 0x3021 + 3000)) + b"ENDFONT\n")
        good = member(font)
        changed = member(font.replace(b"fff0", b"fff1"), crc=zlib.crc32(font))
        cases = [
            ("data changed after its check sum", changed, "the gzip check sum does not match the data"),
            ("a wrong length", member(font, size=len(font) + 1), "the gzip length does not match the data"),
            ("a cut trailer", good[:-3], "the compressed data ends too soon"),
            ("a corrupt second member", good + member(b"\n", crc=0), "the gzip check sum does not match the data"),
            ("a second member cut in its header", good + b"\x1f\x8b\x08\x00", "the compressed data ends too soon"),
            ("a wrong header check sum", member(font, header_crc=0x1234),
             "the gzip header's check sum does not match the header"),
        ]
        self.write("good.bdf.gz", good)
        self.assert_run(["-f", "./good.bdf.gz", "--fg", "#", "--bg", ".", "あい"], 0, MINI_PICTURE.encode(), b"")
        for what, data, reason in cases:
            self.write("bad.bdf.gz", data)
            # Whether the text needs a glyph before the damage, after it, or none the font has.
            for text in ("あ", "い", "う"):
                with self.subTest(what, text=text):
                    self.assert_run(["-f", "./bad.bdf.gz", text], 3, b"", ("tilemo: ./bad.bdf.gz: " + reason + "\n").encode())

    def test_a_font_in_a_folder_that_cannot_be_listed(self):
        # Root reads any folder, so as root the program runs as nobody, whom the mode stops.
        def unprivileged():
            if os.geteuid() == 0:
                os.setgroups([])
                os.setgid(65534)
                os.setuid(65534)
        os.chmod(self.dir, 0o755)
        self.write("hidden/mini.bdf", MINI)
        os.chmod(self.path("hidden"), 0o311)
        self.addCleanup(os.chmod, self.path("hidden"), 0o755)
        self.env["TILEMO_FONT_PATH"] = self.path("hidden")
        run = lambda args: subprocess.run([TILEMO] + args, cwd=self.dir, capture_output=True, timeout=TIMEOUT,
                                          preexec_fn=unprivileged, env=self.env)
        if run(["--version"]).returncode != 0:
            self.skipTest("nobody cannot run the built program here")
        listing = run(["--list-fonts"])
        self.assertNotIn(b"\t" + self.path("hidden").encode(), listing.stdout, "the folder cannot be listed")
        for name in ("mini", "mini.bdf"):
            with self.subTest(name):
                result = run(["-f", name, "--fg", "#", "--bg", ".", "あい"])
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, MINI_PICTURE.encode(), b""))


class WidenTest(ScratchCase):
    """-w turns half-width input into its full-width form before the engine sees it."""

    def test_widened_text_draws_as_its_full_width_form(self):
        self.use_real_fonts("jiskan16.bdf")
        printable = "".join(chr(c) for c in range(0x21, 0x7F) if chr(c) not in "\"'")
        cases = [
            ("Hello 2026", "Ｈｅｌｌｏ　２０２６"),
            ("ｶﾞﾊﾟｳﾞﾎﾟﾄﾞ", "ガパヴポド"),
            ("ｱﾞﾜﾞﾝﾟ", "ア゛ワ゛ン゜"),
            ("｡｢｣､･ｦｧｯｰﾞﾟ", "。「」、・ヲァッー゛゜"),
            ("あa漢1", "あａ漢１"),
            ("~\\", "～＼"),
            (printable, "".join(chr(ord(c) + 0xFEE0) for c in printable)),
        ]
        for given, wide in cases:
            with self.subTest(given):
                expected = self.engine_art(wide, name="jiskan16.bdf")
                self.assert_run(["-w", given], 0, utf8_art(expected))
                self.assert_run(["--widen", "--sjis", given.encode("cp932")], 0, expected)
                self.assert_run(["--sjis", given.encode("cp932")], 1, b"", ("tilemo: " + NOT_FULL_WIDTH + "\n").encode(),
                                what="without -w the Windows program's rules refuse it")

    def test_yen_and_overline_are_not_taken_for_backslash_and_tilde(self):
        # Code page 932 has no ¥ or ‾; a converter that gave their look-alikes would draw ＼ and ～.
        # (jiskan16 named, without the JIS X 0201 font the default draws them from.)
        self.use_real_fonts("jiskan16.bdf")
        for given in ("¥", "‾"):
            with self.subTest(given):
                self.assert_run(["-f", "jiskan16", "-w", given], 1, b"", ("tilemo: " + NOT_IN_FONT + "\n").encode())
        self.assert_run(["-f", "jiskan16", "-w", "a¥"], 0, utf8_art(self.engine_art("ａ", name="jiskan16.bdf")),
                        "tilemo: warning: not in the font, left out of the art: ¥ (character 2)\n".encode())

    def test_warnings_count_the_characters_as_typed(self):
        # ｶﾞ is two characters typed and one drawn; ① is the fifth character typed.
        self.use_real_fonts("jiskan16.bdf")
        expected = self.engine_art("ガガ", name="jiskan16.bdf")
        warning = "tilemo: warning: not in the font, left out of the art: ① (character 5)\n"
        self.assert_run(["-w", "ｶﾞｶﾞ①"], 0, utf8_art(expected), warning.encode())
        self.assert_run(["-w", "--sjis", "ｶﾞｶﾞ①".encode("cp932")], 0, expected, warning.encode())
        self.assert_run(["-w", "--wrap", "2", "ｶﾞ①ｱ"], 0,
                        b"\n".join(utf8_art(self.engine_art(c, name="jiskan16.bdf")) for c in "ガア"),
                        "tilemo: warning: not in the font, left out of the art: ① (character 3)\n".encode())

    def test_quotes_become_the_jis_closing_quotes(self):
        # The full-width quote forms are vendor additions no JIS-named font holds.
        self.use_real_fonts("jiskan16.bdf")
        for given, wide in (('a"', "ａ\u201d"), ("a'", "ａ\u2019")):
            with self.subTest(given):
                expected = self.engine_art(wide, name="jiskan16.bdf")
                self.assert_run(["-w", given], 0, utf8_art(expected))


class ListFontsTest(ScratchCase):
    """--list-fonts: every font on the search path, folder by folder, with what its header says."""

    @unittest.skipUnless(os.geteuid() == 0 and shutil.which("unshare"), "hiding the system's fonts needs root")
    def test_a_computer_without_fonts_says_which_package_brings_them(self):
        """With the system's fonts hidden (an empty folder mounted over them in a mount namespace
        of the test's own), drawing fails and the listing is empty; both say where fonts come from."""
        empty = self.path("empty")
        os.mkdir(empty)
        hide = ["unshare", "--mount", "sh", "-c", 'mount --bind "$0" /usr/share/fonts && exec "$@"', empty]
        for args, status in ((["日本"], 3), (["--list-fonts"], 0), (["--sjis", "日本".encode("cp932")], 3)):
            with self.subTest(args[0]):
                result = subprocess.run(hide + [TILEMO] + args, cwd=self.dir, capture_output=True,
                                        env=self.env, timeout=TIMEOUT)
                self.assertEqual((result.returncode, result.stdout), (status, b""))
                self.assertRegex(result.stderr, rb"^tilemo: no fonts? found; searched font, .*; "
                                                rb"the package xfonts-base brings Japanese bitmap fonts\n$")

    def listing(self):
        code, out, err = self.run_tilemo(["--list-fonts"])
        self.assertEqual((code, err), (0, b""))
        return out.decode().splitlines()

    def test_lists_fonts_and_marks_what_is_not_one(self):
        self.write("font/b16.bdf", MINI)
        self.write("font/A-size.bdf", bdf(glyph("2422", 8, ["ff"]), header="POINT_SIZE 150\n")
                   .replace(b"SIZE 16 75 75", b"SIZE 15 75 75"))
        self.write("font/uncounted.BDF", bdf(glyph("2422", 8, ["ff"]), glyph("2424", 8, ["ff"]),
                                             glyph("2426", 8, ["ff"]), chars=False))
        self.write("font/latin.pcf.gz", gzip.compress(latin_bdf(1, 0, ("a", "1 1 0 0", 1, ["80"]))))
        self.write("font/latin2.bdf", latin_bdf(1, 0, ("a", "1 1 0 0", 1, ["80"])).replace(b'"ISO8859"\nCHARSET_ENCODING "1"',
                                                                                       b'"ISO8859"\nCHARSET_ENCODING "2"'))
        self.write("font/notes.bdf", b"just some notes\n")
        self.write("font/empty.bdf", b"")
        self.write("font/readme.txt", MINI)
        os.mkdir(self.path("font", "folder.bdf"))
        self.write("font/日本.bdf", MINI)
        self.write("font/tab\tname.bdf", MINI)  # quoted, so the tab cannot break the line's fields
        self.write("home/.local/share/tilemo/fonts/b16.pcf.gz", gzip.compress(MINI))
        self.assertEqual(self.listing()[:10], [
            "A-size\tBDF\t16 px\tJISX0208.1983-0\t1 glyphs\tfont",  # the pixels of SIZE 15 75 75
            "b16\tBDF\t16 px\tJISX0208.1983-0\t2 glyphs\tfont",
            "empty\t-\t-\t-\t-\tfont\tbroken: empty file, not a font",
            "latin\tBDF.gz\t8 px\tISO8859-1\t1 glyphs\tfont",
            "latin2\tBDF\t8 px\tISO8859-2\t1 glyphs\tfont\tunread",  # a character set -f refuses
            "notes\t-\t-\t-\t-\tfont\tbroken: " + NOT_A_FONT,
            "$'tab\\tname'\tBDF\t16 px\tJISX0208.1983-0\t2 glyphs\tfont",
            "uncounted\tBDF\t16 px\tJISX0208.1983-0\t? glyphs\tfont",  # no CHARS line
            "日本\tBDF\t16 px\tJISX0208.1983-0\t2 glyphs\tfont",
            "b16\tBDF.gz\t16 px\tJISX0208.1983-0\t2 glyphs\t%s\tshadowed" % self.path(
                "home", ".local/share/tilemo/fonts"),
        ])

    def test_the_systems_fonts_follow_and_names_work_with_f(self):
        if not os.path.exists(os.path.join(SYSTEM_FONTS, "k14.pcf.gz")):
            self.skipTest("xfonts-base is not installed")
        self.write("font/k14.bdf", MINI)
        listing = self.listing()
        self.assertEqual(listing[0], "k14\tBDF\t16 px\tJISX0208.1983-0\t2 glyphs\tfont")
        self.assertIn("k14\tPCF.gz\t14 px\tJISX0208.1983-0\t6877 glyphs\t%s\tshadowed" % SYSTEM_FONTS, listing)
        # Every name listed in the first column is one -f takes (the first font of that name).
        for line in listing:
            name, _, _, charset = line.split("\t")[:4]
            if name.startswith("jiskan"):
                code, out, err = self.run_tilemo(["-f", name, "あ"])
                self.assertEqual((code, err), (0, b""), name)

    def test_the_listing_and_f_agree(self):
        one = lambda rows: bdf(glyph("2422", 8, rows))  # あ alone
        self.write("font/Big.BDF", one(["f0"]))
        # The content tells the format: a BDF named .pcf comes before the .bdf.gz of its name.
        self.write("font/dup.bdf.gz", gzip.compress(one(["0f"])))
        self.write("font/dup.pcf", one(["3c"]))
        self.write("font/notes.bdf", b"just some notes\n")
        self.write("home/.local/share/tilemo/fonts/notes.bdf", one(["ff"]))
        self.assertEqual(self.listing()[:5], [
            "Big\tBDF\t16 px\tJISX0208.1983-0\t1 glyphs\tfont",
            "dup\tBDF\t16 px\tJISX0208.1983-0\t1 glyphs\tfont",
            "dup\tBDF.gz\t16 px\tJISX0208.1983-0\t1 glyphs\tfont\tshadowed",
            "notes\t-\t-\t-\t-\tfont\tbroken: " + NOT_A_FONT,
            "notes\tBDF\t16 px\tJISX0208.1983-0\t1 glyphs\t%s\tshadowed" % self.path("home", ".local/share/tilemo/fonts"),
        ])
        cases = [
            ("an extension in capitals", "Big", 0, b"####....\n", b""),
            ("the first format of a folder", "dup", 0, b"..####..\n", b""),
            ("a broken font, with the listing's reason", "notes", 3, b"",
             ("tilemo: font/notes.bdf: %s\n" % NOT_A_FONT).encode()),
            ("a name in other capitals", "big", 3, b"", None),
        ]
        for what, name, status, out, err in cases:
            with self.subTest(what):
                code, got_out, got_err = self.run_tilemo(["-f", name, "--fg", "#", "--bg", ".", "あ"])
                self.assertEqual((code, got_out), (status, out))
                if err is not None:
                    self.assertEqual(got_err, err)

    def test_a_broken_font_shadows_for_f_and_not_for_the_default(self):
        if not os.path.exists(os.path.join(SYSTEM_FONTS, "jiskan16.pcf.gz")) or not REAL_FONTS:
            self.skipTest("xfonts-base is not installed")
        self.write("font/jiskan16.bdf", b"just some notes\n")
        listing = self.listing()
        self.assertEqual(listing[0], "jiskan16\t-\t-\t-\t-\tfont\tbroken: " + NOT_A_FONT)
        self.assertIn("jiskan16\tPCF.gz\t16 px\tJISX0208.1983-0\t6877 glyphs\t%s\tshadowed" % SYSTEM_FONTS, listing)
        self.assert_run(["-f", "jiskan16", "あ"], 3, b"",
                        ("tilemo: font/jiskan16.bdf: %s\n" % NOT_A_FONT).encode())
        self.assert_run(["日本"], 0, utf8_art(self.engine_art("日本", path=os.path.join(REAL_FONTS, "jiskan16.bdf"))),
                        what="the default passes over the broken file to the system's jiskan16")

    def test_installed_outline_fonts_follow_the_path(self):
        if not os.path.exists(IPA_GOTHIC):
            self.skipTest("fonts-ipafont-gothic is not installed")
        self.write("font/b16.bdf", MINI)
        listing = self.listing()
        installed = [number for number, line in enumerate(listing) if "\tscalable\t" in line]
        self.assertTrue(installed, listing)
        self.assertEqual(installed, list(range(installed[0], len(listing))), "installed faces after the path's fonts")
        self.assertEqual(listing[0], "b16\tBDF\t16 px\tJISX0208.1983-0\t2 glyphs\tfont")
        self.assertIn("IPAGothic Regular\tTrueType\tscalable\tISO10646-1\t%d glyphs\t%s\t%s" % (
            sfnt_glyph_count(IPA_GOTHIC), os.path.dirname(IPA_GOTHIC), os.path.basename(IPA_GOTHIC)), listing)
        names = [listing[number].split("\t")[0] for number in installed]
        self.assertEqual(names, sorted(names, key=str.lower), "installed faces by family and style")
        lines = [listing[number] for number in installed]
        self.assertEqual(len(lines), len(set(lines)), "one line a face, no two alike")

    def test_no_fonts_on_the_path(self):
        # The system's folders are always searched, so only the scratch folders can be empty.
        listing = self.listing()
        self.assertFalse([line for line in listing if "\t" + self.dir in line or line.endswith("\tfont")])


class WrapTest(ScratchCase):
    """--wrap N: pieces of N characters, each its own block; a line is drawn whole or not at all."""

    def test_pieces(self):
        self.use_real_fonts("jiskan16.bdf")
        pieces = [self.engine_art(p, name="jiskan16.bdf") for p in ("あい", "うえ", "お")]
        self.assert_run(["--sjis", "--wrap", "2", "あいうえお".encode("cp932")], 0, b"\r\n".join(pieces))
        self.assert_run(["--wrap=2", "あいうえお", "あ"], 0,
                        b"\n".join(utf8_art(p) for p in pieces + [self.engine_art("あ", name="jiskan16.bdf")]))
        whole = self.engine_art("あいうえお", name="jiskan16.bdf")
        self.assert_run(["--wrap", "5", "あいうえお"], 0, utf8_art(whole))
        self.assert_run(["--wrap", "1000000000", "あいうえお"], 0, utf8_art(whole))

    def test_a_failing_piece_fails_the_whole_line_with_sjis(self):
        self.write("font/mini.bdf", MINI)
        self.assert_run(["--sjis", "--wrap", "2", "あいうあ".encode("cp932")], 1, b"", ("tilemo: " + NOT_IN_FONT + "\n").encode())

    def test_pieces_stand_alone_and_a_piece_with_nothing_to_draw_is_left_out(self):
        self.write("font/mini.bdf", MINI)
        pieces = [utf8_art(self.engine_art(p, name="mini.bdf")) for p in ("あい", "あ")]
        code, out, err = self.run_tilemo(["--wrap", "2", "あいうえあ"])
        self.assertEqual((code, out), (0, b"\n".join(pieces)))
        self.assertEqual(err.decode(), "tilemo: warning: not in the font, left out of the art: "
                                       "う (character 3), え (character 4)\n")

    def test_left_out_characters_are_counted_in_the_whole_line(self):
        self.write("font/mini.bdf", MINI)
        code, out, err = self.run_tilemo(["--wrap", "2", "あいあう"])
        self.assertEqual(code, 0)
        self.assertEqual(err.decode(), "tilemo: warning: not in the font, left out of the art: う (character 4)\n")


class WidthTest(ScratchCase):
    """--width COLUMNS: blocks that fit the terminal's columns, never splitting a character."""

    def test_blocks_fit_the_columns_as_a_terminal_counts_them(self):
        self.write("font/mini.bdf", MINI)  # あ 8 cells, い 12 cells

        def block(text, fg="#", bg="."):
            rows = {"あ": ["#......#", ".######."], "い": ["############", "#..........#"]}
            return "".join("".join(rows[c][r] for c in text).replace("#", fg).replace(".", bg) + "\n"
                           for r in range(2))

        cases = [
            # (what, options, text, the blocks' texts)
            ("one-column cells", ["--width", "20", "--fg", "#", "--bg", "."], "あいあ", ["あい", "あ"]),
            ("a character wider than the columns gets a block of its own", ["--width", "10"], "いあ", ["い", "あ"]),
            ("--width 0: never broken", ["--width", "0", "--fg", "#", "--bg", "."], "あいあいあい", ["あいあいあい"]),
            # あ is 16 columns, い 24: 30 columns hold one at a time.
            ("wide cells count two columns", ["--width", "30", "--fg", "🟥", "--bg", "⬜"], "あい", ["あ", "い"]),
            # あ's first row is mostly blank (10 columns), its second mostly ink (14).
            ("every row fits, not only the first", ["--width", "30", "--fg", "##", "--bg", "."], "あああ",
             ["ああ", "あ"]),
            # ⬛ is two columns, and the selector asking for its emoji form adds none.
            ("an emoji and its presentation selector", ["--width", "50", "--fg", "⬛️", "--bg", "⬜️"], "あいあ",
             ["あい", "あ"]),
        ]
        for what, options, text, blocks in cases:
            with self.subTest(what):
                fg = options[options.index("--fg") + 1] if "--fg" in options else "■"
                bg = options[options.index("--bg") + 1] if "--bg" in options else "□"
                self.assert_run(options + ["-f", "mini.bdf", text], 0,
                                "\n".join(block(b, fg, bg) for b in blocks).encode(), what=what)

    def test_ambiguous_wide_counts_ambiguous_cells_as_two_columns(self):
        self.write("font/mini.bdf", MINI)  # あ 8 cells, い 12 cells
        a = "■□□□□□□■\n□■■■■■■□\n"
        i = "■■■■■■■■■■■■\n■□□□□□□□□□□■\n"
        cases = [
            # (what, options, expected blocks)
            ("■ and □ take one column by default", ["--width", "20"],
             [MINI_PICTURE.replace("#", "■").replace(".", "□")]),
            ("two with --ambiguous-wide", ["--width", "20", "--ambiguous-wide"], [a, i]),
            ("narrow cells are counted alike", ["--width", "20", "--ambiguous-wide", "--fg", "#", "--bg", "."],
             [MINI_PICTURE]),
            ("wide cells are counted alike", ["--width", "40", "--ambiguous-wide", "--fg", "⬛", "--bg", "⬜"],
             [MINI_PICTURE.replace("#", "⬛").replace(".", "⬜")]),
        ]
        for what, options, blocks in cases:
            with self.subTest(what):
                self.assert_run(options + ["-f", "mini.bdf", "あい"], 0, "\n".join(blocks).encode(), what=what)

    def test_into_a_pipe_nothing_is_broken_unless_asked(self):
        self.write("font/mini.bdf", MINI)
        env = dict(os.environ, COLUMNS="10")
        result = subprocess.run([TILEMO, "-f", "mini.bdf", "--fg", "#", "--bg", ".", "あいあい"], cwd=self.dir,
                                capture_output=True, env=env, timeout=TIMEOUT)
        self.assertEqual(result.stdout.decode().count("\n"), 2)

    @unittest.skipUnless(shutil.which("tmux"), "tmux is not installed")
    def test_art_fits_a_terminal_pane(self):
        self.write("font/mini.bdf", MINI)
        session = "tilemo-test-%d" % os.getpid()
        done = os.path.join(self.dir, "done")
        command = "cd %s && %s -f mini.bdf --fg '#' --bg . あいあいあい; touch %s; sleep 30" % (
            self.dir, TILEMO, done)
        subprocess.run(["tmux", "new-session", "-d", "-s", session, "-x", "30", "-y", "40", command], check=True)
        try:
            for _ in range(100):
                if os.path.exists(done):
                    break
                subprocess.run(["sleep", "0.1"])
            pane = subprocess.run(["tmux", "capture-pane", "-p", "-t", session], capture_output=True,
                                  check=True).stdout.decode()
        finally:
            subprocess.run(["tmux", "kill-session", "-t", session])
        rows = [line for line in pane.split("\n") if line.strip()]
        # あ takes 8 columns and い 12: the pane's 30 columns hold あいあ, then いあ, then い, as
        # --width 30 gives them into a pipe; no row wraps in the pane.
        code, out, err = self.run_tilemo(["--width", "30", "-f", "mini.bdf", "--fg", "#", "--bg", ".", "あいあいあい"])
        self.assertEqual(rows, [line for line in out.decode().split("\n") if line], pane)
        self.assertEqual(len(rows), 6, pane)
        self.assertTrue(all(len(row) <= 30 for row in rows), pane)

    @unittest.skipUnless(shutil.which("tmux"), "tmux is not installed")
    def test_the_terminals_width_counts_ambiguous_cells_as_asked(self):
        self.write("font/mini.bdf", MINI)
        session = "tilemo-test-%d" % os.getpid()
        done = os.path.join(self.dir, "done")
        command = "cd %s && %s -f mini.bdf --ambiguous-wide あいあいあい; touch %s; sleep 30" % (
            self.dir, TILEMO, done)
        subprocess.run(["tmux", "new-session", "-d", "-s", session, "-x", "30", "-y", "40", command], check=True)
        try:
            for _ in range(100):
                if os.path.exists(done):
                    break
                subprocess.run(["sleep", "0.1"])
            pane = subprocess.run(["tmux", "capture-pane", "-p", "-t", session], capture_output=True,
                                  check=True).stdout.decode()
        finally:
            subprocess.run(["tmux", "kill-session", "-t", session])
        rows = [line for line in pane.split("\n") if line.strip()]
        # With ■ and □ two columns each, あ takes 16 columns and い 24: each stands alone in the
        # pane's 30, as --width 30 --ambiguous-wide gives them into a pipe.
        code, out, err = self.run_tilemo(["--width", "30", "--ambiguous-wide", "-f", "mini.bdf", "あいあいあい"])
        self.assertEqual(rows, [line for line in out.decode().split("\n") if line], pane)
        self.assertEqual(len(rows), 12, pane)


# The shapes fixture: あ and い with blank margins, ー one row below the top (so a quarter turn
# one way or the other lands in a different column), and a blank full-width space; う is missing.
SHAPES = bdf(glyph("2422", 4, ["00", "60", "40", "00"]),   # ....  .##.  .#..  ....
             glyph("2424", 3, ["20", "20", "e0", "00"]),   # ..#   ..#   ###   ...
             glyph("213c", 4, ["00", "f0", "00", "00"]),   # ....  ####  ....  ....
             glyph("2121", 4, ["00", "00", "00", "00"]))


def rows(*lines):
    return "".join(line + "\n" for line in lines).encode()


class ShapesTest(ScratchCase):
    """--trim, --pack and --vertical: the art shaped, alone and together."""

    def setUp(self):
        super().setUp()
        self.write("font/shapes.bdf", SHAPES)

    def test_each_shape_and_their_combinations(self):
        cells = ["--fg", "#", "--bg", "."]
        cases = [
            # (what, options, text, art)
            ("unshaped", cells, "あい", rows("......#", ".##...#", ".#..###", ".......")),
            ("trimmed", cells + ["--trim"], "あい", rows(".....#", "##...#", "#..###")),
            ("half, an even height", ["--pack", "half"], "あい", rows(" ▄▄   █", " ▀  ▀▀▀")),
            ("half, trimmed to an odd height", ["--pack", "half", "--trim"], "あい", rows("▄▄   █", "▀  ▀▀▀")),
            ("quad, trimmed: padded right and below", ["--pack", "quad", "--trim"], "あい", rows("▄ ▐", "▘▝▀")),
            ("braille, trimmed: padded to 2 × 4", ["--pack", "braille", "--trim"], "あい", rows("⠖⠠⠼")),
            ("quad, odd width untrimmed", ["--pack", "quad"], "い", rows(" ▌", "▀▘")),
            ("vertical: each character centred in the widest", cells + ["--vertical"], "あい",
             rows("....", ".##.", ".#..", "....", "..#.", "..#.", "###.", "....")),
            ("vertical: ー turned a quarter clockwise", cells + ["--vertical"], "ー",
             rows("..#.", "..#.", "..#.", "..#.")),
            ("vertical, wrapped: columns right to left, blank below the shorter", cells + ["--vertical", "--wrap", "2"],
             "あいあ", rows(".........", ".##...##.", ".#....#..", ".........",
                           ".......#.", ".......#.", ".....###.", ".........")),
            ("vertical, wrapped and trimmed", cells + ["--vertical", "--wrap", "2", "--trim"], "あいあ",
             rows("##...##", "#....#.", ".......", "......#", "......#", "....###")),
            ("vertical and packed", ["--vertical", "--trim", "--pack", "braille"], "あー", rows("⢋", "⠸")),
            ("vertical art is never broken by --width", cells + ["--vertical", "--width", "1"], "いい",
             rows("..#", "..#", "###", "...", "..#", "..#", "###", "...")),
            ("--width counts packed characters: 4 quads are 8 pixels", ["--pack", "quad", "--width", "4"], "あいあい",
             rows("▗▖ ▌", "▝ ▀▘", "", "▗▖ ▌", "▝ ▀▘")),
            ("--width counts packed characters: half", ["--pack", "half", "--width", "6"], "あい",
             rows(" ▄▄ ", " ▀  ", "", "  █", "▀▀▀")),
            ("trim with shades: blank is the first shade", ["--shades", "-o#", "--trim"], "あい",
             rows("-----#", "##---#", "#--###")),
            ("a block with no ink trims to nothing", cells + ["--trim"], "　", b""),
            ("braille under --ambiguous-wide", ["--pack", "braille", "--trim", "--ambiguous-wide"], "あい",
             rows("⠖⠠⠼")),
        ]
        for what, options, text, art in cases:
            with self.subTest(what):
                # Grey levels come from outline fonts only: a bitmap font's pixels take the ends.
                warning = SHADES_WITH_BITMAP_FONTS if "--shades" in options else b""
                self.assert_run(options + ["-f", "shapes.bdf", text], 0, art, warning, what=what)

    def test_vertical_text_turns_brackets_and_sets_the_comma_upper_right_in_a_bitmap_font(self):
        # 「 (a corner at the upper left) and 、 (a dot at the lower left), 4 × 4 each: vertical
        # text turns the bracket about its cell's centre and mirrors the dot to the upper right.
        self.write("font/punctuation.bdf", bdf(glyph("2156", 4, ["f0", "80", "80", "80"]),
                                               glyph("2122", 4, ["00", "00", "00", "80"])))
        self.assert_run(["-f", "punctuation.bdf", "--fg", "#", "--bg", ".", "--vertical", "「、"], 0,
                        rows("####", "...#", "...#", "...#", "...#", "....", "....", "...."))
        # Across, both stay as they are.
        self.assert_run(["-f", "punctuation.bdf", "--fg", "#", "--bg", ".", "「、"], 0,
                        rows("####....", "#.......", "#.......", "#...#..."))

    def test_sjis_shapes_glyphs_found_by_name_as_the_default_mode_shapes_them(self):
        # The same glyphs by their JIS names: the default mode's art, in code page 932 with CR LF.
        cells = ["--fg", "#", "--bg", "."]
        for what, options, text in [
            ("trimmed", ["--trim"], "あい"),
            ("vertical", ["--vertical"], "あい"),
            ("vertical, ー turned", ["--vertical"], "ー"),
            ("vertical, wrapped and trimmed", ["--vertical", "--wrap", "2", "--trim"], "あいあ"),
        ]:
            with self.subTest(what):
                code, art, _ = self.run_tilemo(cells + options + ["-f", "shapes.bdf", text])
                self.assertEqual(code, 0)
                self.assert_run(["--sjis"] + cells + options + ["-f", "shapes.bdf", text.encode("cp932")], 0,
                                art.replace(b"\n", b"\r\n"), what=what)
        # A block of no ink trims to nothing, as in the default mode.
        self.assert_run(["--sjis", "--trim", "-f", "shapes.bdf", "　".encode("cp932")], 0, b"")

    def test_arts_trimmed_to_nothing_leave_no_empty_lines(self):
        cells = ["--fg", "#", "--bg", ".", "--trim"]
        a, i = rows("##", "#."), rows("..#", "..#", "###")
        self.assert_run(cells + ["　", "あ", "　", "い"], 0, a + b"\n" + i)
        self.assert_run(cells + ["--wrap", "1"], 0, a + b"\n" + i, stdin="あ　\n　\nい\n".encode())

    def test_a_missing_character_is_left_out_and_named(self):
        code, out, err = self.run_tilemo(["-f", "shapes.bdf", "--fg", "#", "--bg", ".", "--vertical", "--trim", "あうい"])
        self.assertEqual((code, out), (0, rows(".##", ".#.", "...", "..#", "..#", "###")))
        self.assertEqual(err.decode(), "tilemo: warning: not in the font, left out of the art: う (character 2)\n")


# A Latin fixture for breaks between words: a (2 wide, advance 3), b (advance 3) and a space
# (advance 2, no ink), one row each.
WORDS = latin_bdf(1, 0, ("a", "2 1 0 0", 3, ["c0"]), ("b", "1 1 0 0", 3, ["80"]), (" ", "0 0 0 0", 2, [""]))


def read_png(data):
    """The width, height and RGBA rows of an 8-bit RGBA or palette PNG, its filters undone."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, width, height, color, palette, alphas = 8, b"", 0, 0, 0, [], b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and color in (3, 6), "8-bit RGBA or palette"
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alphas = body
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = 4 if color == 6 else 1
    raw, stride, rows, previous = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        if color == 6:
            rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        else:
            rows.append([palette[e] + ((alphas[e] if e < len(alphas) else 255),) for e in line])
        previous = line
    return width, height, rows


def sgr_cells(line):
    """An ANSI art line as (cell, foreground parameters or None) pairs, the cells being the
    characters between the escape sequences, and whether the line ended with a reset."""
    cells, color, at = [], None, 0
    reset_at_end = line.endswith("\x1b[0m")
    while at < len(line):
        if line.startswith("\x1b[", at):
            end = line.index("m", at)
            params = line[at + 2:end].split(";")
            color = None
            for i, p in enumerate(params):
                if p in ("38",):
                    color = ";".join(params[i:i + (5 if params[i + 1] == "2" else 3)])
            at = end + 1
            continue
        cells.append((line[at], color))
        at += 1
    return cells, reset_at_end


class FormatsTest(ScratchCase):
    """--format ansi, html and svg draw the text art's pixels, each character in its ink; the
    layout options move and size them in every format."""

    def setUp(self):
        super().setUp()
        self.write("font/shapes.bdf", SHAPES)
        self.write("font/words.bdf", WORDS)

    def text_art(self, options, text):
        code, out, err = self.run_tilemo(["-f", "shapes.bdf", "--fg", "#", "--bg", "."] + options + [text])
        self.assertEqual((code, err), (0, b""))
        return out.decode().split("\n")[:-1]

    def test_ansi_is_the_text_art_each_ink_cell_in_its_characters_colour(self):
        rows = self.text_art([], "あいあ")
        # あ is 4 pixels across, い 3: the characters' columns, and the inks they take in turn.
        owner = [0] * 4 + [1] * 3 + [2] * 4
        for env, red, blue in [({}, "38;5;196", "38;5;21"),
                               ({"COLORTERM": "truecolor"}, "38;2;255;0;0", "38;2;0;0;255")]:
            with self.subTest(env=env):
                self.env.update(env)
                code, out, err = self.run_tilemo(["-f", "shapes.bdf", "--fg", "#", "--bg", ".", "--format", "ansi",
                                                  "--ink-color", "red,#00f", "あいあ"])
                self.assertEqual((code, err), (0, b""))
                lines = out.decode().split("\n")[:-1]
                self.assertEqual(len(lines), len(rows))
                for line, row in zip(lines, rows):
                    cells, reset = sgr_cells(line)
                    self.assertTrue(reset, line)
                    self.assertEqual("".join(c for c, _ in cells), row)
                    for column, (cell, color) in enumerate(cells):
                        want = None if cell == "." else (red, blue, red)[owner[column]]
                        self.assertEqual(color, want, (row, column))
        # Without an ink the cells keep the terminal's own colour: the text art, each line reset.
        code, out, _ = self.run_tilemo(["-f", "shapes.bdf", "--fg", "#", "--bg", ".", "--format", "ansi", "あい"])
        self.assertEqual(out.decode(), "".join(r + "\x1b[0m\n" for r in self.text_art([], "あい")))

    def test_html_cells_are_the_text_arts_in_one_width_with_colour_classes(self):
        import html as markup
        import re
        rows = self.text_art([], "いあ")
        code, out, err = self.run_tilemo(["-f", "shapes.bdf", "--fg", "#", "--bg", "<", "--format", "html",
                                          "--ink-color", "lime,navy", "--blank-color", "#abc", "いあ"])
        self.assertEqual((code, err), (0, b""))
        page = out.decode()
        self.assertTrue(page.startswith("<!DOCTYPE html>\n<html lang=\"ja\">"), page[:60])
        self.assertIn("<title>いあ</title>", page)
        self.assertIn('role="img" aria-label="いあ"', page)
        self.assertIn("background:#aabbcc", page)
        colors = dict(re.findall(r"\.(k\d+)\{color:(#[0-9a-f]{6})\}", page))
        body = page[page.index('aria-label="いあ">') + len('aria-label="いあ">'):page.index("</pre>")]
        got = []
        for line in body.split("\n")[:-1]:
            cells = re.findall(r'<i(?: class="(k\d+)")?>(.*?)</i>', line)
            self.assertEqual("".join(re.findall(r"<i[^>]*>.*?</i>", line)), line, "nothing but cells")
            got.append(cells)
        # The blank cell "<" is escaped; ink cells carry their character's colour: い then あ.
        self.assertEqual(["".join("." if markup.unescape(t) == "<" else t for _, t in r) for r in got], rows)
        for row in got:
            for column, (k, cell) in enumerate(row):
                want = None if cell == "&lt;" else ("#00ff00" if column < 3 else "#000080")
                self.assertEqual(colors.get(k), want)
        # Every cell is as wide as the widest: two columns, as ■ and its kind take.
        self.assertIn("width:1ch", page)
        code, out, _ = self.run_tilemo(["-f", "shapes.bdf", "--format", "html", "あ"])
        self.assertIn("width:2ch", out.decode())

    def test_svg_rectangles_cover_the_text_arts_ink_scaled_with_a_gap_between_lines(self):
        import re
        arts = [self.text_art([], "あい"), self.text_art([], "ー")]
        for scale in (1, 3):
            with self.subTest(scale=scale):
                code, out, err = self.run_tilemo(["-f", "shapes.bdf", "--format", "svg", "--scale", str(scale),
                                                  "--ink-color", "red", "--blank-color", "white", "あい", "ー"])
                self.assertEqual((code, err), (0, b""))
                svg = out.decode()
                width = max(len(a[0]) for a in arts) * scale
                height = (sum(len(a) for a in arts) + 1) * scale  # one blank row between the lines
                self.assertIn('width="%d" height="%d" viewBox="0 0 %d %d" shape-rendering="crispEdges"'
                              % (width, height, width, height), svg)
                self.assertIn("<title>あい ー</title>", svg)
                # Each rectangle in its own fill, else in its group's.
                group = re.search(r'<g fill="([^"]+)">', svg).group(1)
                rects = [(x, y, w, h, fill or group) for x, y, w, h, fill in re.findall(
                    r'<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)"(?: fill="([^"]+)")?/>', svg)]
                # The blank's colour is one rectangle under the ink.
                self.assertIn('<rect width="%d" height="%d" fill="#ffffff"/>' % (width, height), svg)
                ink = set()
                for x, y, w, h, fill in rects:
                    self.assertEqual((fill, int(h)), ("#ff0000", scale))
                    for px in range(int(x), int(x) + int(w)):
                        ink.add((px, int(y)))
                expected = set()
                top = 0
                for art in arts:
                    for r, row in enumerate(art):
                        for c, cell in enumerate(row):
                            if cell == "#":
                                for dx in range(scale):
                                    expected.add((c * scale + dx, (top + r) * scale))
                    top += len(art) + 1
                self.assertEqual(ink, expected)

    def test_png_pixels_are_the_text_arts_read_back(self):
        arts = [self.text_art([], "あい"), self.text_art([], "ー")]
        red, blue = (255, 0, 0, 255), (0, 0, 255, 255)
        for scale, blank, inks in [(1, None, "red,blue"), (2, "#102030", "red,blue"), (1, None, "red"),
                                   (3, "#102030", "red")]:
            with self.subTest(scale=scale, blank=blank, inks=inks):
                options = ["-f", "shapes.bdf", "--format", "png", "--scale", str(scale), "--ink-color", inks]
                if blank:
                    options += ["--blank-color", blank]
                code, out, err = self.run_tilemo(options + ["あい", "ー"])
                self.assertEqual((code, err), (0, b""))
                width, height, pixels = read_png(out)
                self.assertEqual((width, height),
                                 (max(len(a[0]) for a in arts) * scale, (sum(len(a) for a in arts) + 1) * scale))
                second = blue if inks == "red,blue" else red
                clear = (0x10, 0x20, 0x30, 255) if blank else (0, 0, 0, 0)
                expected = []
                # あ (4 pixels across) in red, い in the second ink, ー (the second line's first
                # character) red.
                for line, art in enumerate(arts):
                    if line > 0:
                        expected += [[clear] * width] * scale
                    for row in art:
                        cells = [(red if line == 1 or c < 4 else second) if cell == "#" else clear
                                 for c, cell in enumerate(row)]
                        cells += [clear] * (width // scale - len(cells))
                        expected += [[p for p in cells for _ in range(scale)]] * scale
                self.assertEqual(pixels, expected)

    def test_align_spacing_and_scale_move_and_size_the_text_art(self):
        cases = [
            # (what, options, text, art)
            ("right within --width", ["--align", "right", "--width", "9", "--trim"], "あ", [".......##", ".......#."]),
            ("centred within --width, the odd column on the right", ["--align", "center", "--width", "7", "--trim"],
             "あ", ["..##", "..#."]),
            ("right within the widest block", ["--align", "right", "--wrap", "1", "--trim"], "いあ",
             ["..#", "..#", "###", "", ".##", ".#."]),
            ("spacing apart", ["--spacing", "2", "--trim"], "いい", ["..#....#", "..#....#", "###..###"]),
            ("spacing together: ink over blank", ["--spacing", "-2", "--trim"], "いい", ["..##", "..##", "####"]),
            ("scaled", ["--scale", "2", "--trim"], "あ", ["####", "####", "##..", "##.."]),
        ]
        for what, options, text, art in cases:
            with self.subTest(what):
                self.assertEqual(self.text_art(options, text), art)

    def test_a_long_line_breaks_after_a_space_inside_a_word_only_when_it_alone_is_too_long(self):
        cells = ["-f", "words.bdf", "--fg", "#", "--bg", "."]
        cases = [
            # "ab ab" is 3+3+2+3+3 = 14 pixels: 8 columns hold "ab" (6) and break at the space,
            # which goes with the break; 4 columns hold no word, which breaks inside.
            ("at the space", ["--width", "8"], "ab ab", "##.#..\n\n##.#..\n"),
            ("inside a word too long alone", ["--width", "4"], "aab", "##.\n\n##.\n\n#..\n"),
            ("--wrap counts the characters", ["--wrap", "3"], "ab ab", "##.#..\n\n##.#..\n"),
            ("no limit: the spaces stay", [], "ab ab", "##.#....##.#..\n"),
        ]
        for what, options, text, art in cases:
            with self.subTest(what):
                self.assert_run(cells + options + [text], 0, art.encode(), what=what)

    def test_png_into_a_terminal_is_refused(self):
        import pty
        leader, follower = pty.openpty()
        self.addCleanup(os.close, leader)
        try:
            result = subprocess.run([TILEMO, "--format", "png", "あ"], stdout=follower, stderr=subprocess.PIPE,
                                    cwd=self.dir, env=self.env, timeout=TIMEOUT)
        finally:
            os.close(follower)
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"--format png writes a picture; send it to a file or a pipe, not to a terminal",
                      result.stderr)


@unittest.skipUnless(SCRIPT, "no tilemo.sh given")
class ScriptTest(ScratchCase):
    """./tilemo.sh runs tilemo in the caller's folder."""

    def run_script(self, args, cwd):
        """Status and art."""
        # Set-up has run before the tests; the script must not run it again (it may install).
        env = dict(os.environ, TILEMO_SETUP="done")
        result = subprocess.run([SCRIPT] + [arg(a) for a in args], cwd=cwd, capture_output=True,
                                stdin=subprocess.DEVNULL, timeout=600, env=env)
        return result.returncode, result.stdout

    def test_paths_are_the_callers(self):
        self.write("mine.bdf", MINI)
        self.write("font/first.bdf", bdf(glyph("2422", 8, ["f0"])))
        self.assertEqual(self.run_script(["-f", "./mine.bdf", "--fg", "#", "--bg", ".", "あい"], self.dir),
                         (0, MINI_PICTURE.encode()))
        # The caller's own font folder comes first.
        self.assertEqual(self.run_script(["--fg", "#", "--bg", ".", "あ"], self.dir), (0, b"####....\n"))
        # Elsewhere the repository's fonts are found.
        os.mkdir(self.path("elsewhere"))
        for options, font in (([], "jiskan16.bdf"), (["-f", "k14.bdf"], "k14.bdf")):
            with self.subTest(font):
                expected = self.engine_art("あ", path=os.path.join(REAL_FONTS, font))
                self.assertEqual(self.run_script(options + ["あ"], self.path("elsewhere")), (0, utf8_art(expected)))

    def test_set_up_runs_when_needed_and_never_for_the_tests(self):
        # A copy of the script in a checkout whose set-up, cmake and tilemo only note that they
        # ran: nothing is installed, whichever way the script goes.
        checkout = self.path("checkout")
        os.makedirs(self.path("checkout", "build", "native", "cli", "CMakeFiles"))
        shutil.copy(SCRIPT, os.path.join(checkout, "tilemo.sh"))
        noting = "#!/bin/sh\necho %s >>\"$TILEMO_RAN\"\n"
        # Set-up notes how much of it was asked for: only the tool's part.
        for name, text in (("scripts/setup.sh", noting % "set-up \"$@\""), ("build/native/cli/tilemo", noting % "tilemo"),
                           ("bin/cmake", "#!/bin/sh\n"), ("bin/g++", "#!/bin/sh\n")):
            os.chmod(self.write(os.path.join("checkout", name) if not name.startswith("bin/") else name,
                                text.encode()), 0o755)
        self.write("checkout/build/native/CMakeCache.txt", b"")
        ran_log = self.path("ran")
        as_root = os.geteuid() == 0
        # (what TILEMO_SETUP says, whether the fonts set-up makes are there, whether set-up runs)
        cases = [
            ("done", True, False),
            ("done", False, False),
            ("", False, True),
            ("", True, as_root),
        ]
        for setup, fonts, runs in cases:
            with self.subTest(setup=setup, fonts=fonts):
                for name in ("jiskan16", "jiskan24", "k14"):
                    font = os.path.join(checkout, "font", name + ".bdf")
                    if fonts:
                        self.write(font, b"STARTFONT 2.1\n")
                    elif os.path.exists(font):
                        os.remove(font)
                env = dict(self.env, TILEMO_RAN=ran_log, PATH=self.path("bin") + os.pathsep + os.environ["PATH"])
                env.pop("TILEMO_SETUP", None)
                if setup:
                    env["TILEMO_SETUP"] = setup
                if os.path.exists(ran_log):
                    os.remove(ran_log)
                result = subprocess.run([os.path.join(checkout, "tilemo.sh"), "あ"], cwd=self.dir, env=env,
                                        capture_output=True, stdin=subprocess.DEVNULL, timeout=TIMEOUT)
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(ran_log) as f:
                    self.assertEqual(f.read().split(), (["set-up", "native"] if runs else []) + ["tilemo"])


def collection(*fonts):
    """A TrueType collection of whole font files: each font's table records count from the start of
    the collection."""
    out = bytearray(b"ttcf\x00\x01\x00\x00" + len(fonts).to_bytes(4, "big") + bytes(4 * len(fonts)))
    for i, font in enumerate(fonts):
        out += bytes(-len(out) % 4)
        base = len(out)
        out[12 + 4 * i:16 + 4 * i] = base.to_bytes(4, "big")
        font = bytearray(font)
        for t in range(int.from_bytes(font[4:6], "big")):
            at = 12 + 16 * t + 8
            font[at:at + 4] = (int.from_bytes(font[at:at + 4], "big") + base).to_bytes(4, "big")
        out += font
    return bytes(out)


@unittest.skipUnless(IPA_GOTHIC, "IPAGothic (fonts-ipafont-gothic) is not installed")
class OutlineFontTest(ScratchCase):
    """TrueType and OpenType fonts through FreeType: the art is FreeType's own rendering placed by
    its metrics, at --size, in --shades."""

    def freetype_art(self, path, text, cells, size=16, face=0, grey=False):
        result = subprocess.run([FREETYPE_ART] + (["--grey"] if grey else []) +
                                [path, str(face), str(size), text] + cells,
                                capture_output=True, timeout=TIMEOUT)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def test_art_is_freetypes_at_the_size_asked(self):
        os.symlink(IPA_GOTHIC, self.path("font", "ipag.ttf"))
        cases = [
            ("by path, 24 pixels", ["-f", IPA_GOTHIC, "--size", "24"], 24),
            ("by name on the font path, 16 by default", ["-f", "ipag"], 16),
            ("from a pipe", ["-f", "/dev/stdin", "--size=9"], 9),
        ]
        for what, args, size in cases:
            with self.subTest(what):
                with open(IPA_GOTHIC, "rb") as f:
                    stdin = f.read() if "/dev/stdin" in args else b""
                code, out, err = self.run_tilemo(args + ["--fg", "#", "--bg", ".", "日本語あgj"], stdin=stdin)
                self.assertEqual((code, err), (0, b""))
                self.assert_art(out, self.freetype_art(IPA_GOTHIC, "日本語あgj", [".", "#"], size), what)

    def test_listed_and_found_by_name_after_the_bitmap_fonts(self):
        os.symlink(IPA_GOTHIC, self.path("font", "ipag.ttf"))
        self.write("font/ipag.pcf", b"not a font")
        with open(IPA_GOTHIC, "rb") as f:
            font = f.read()
        glyphs = int.from_bytes(font[font.index(b"maxp") + 8:][:4], "big")
        glyphs = int.from_bytes(font[glyphs + 4:glyphs + 6], "big")
        code, out, err = self.run_tilemo(["--list-fonts"])
        self.assertEqual((code, err), (0, b""))
        lines = [line for line in out.decode().split("\n") if line.startswith("ipag\t")]
        self.assertEqual(lines, ["ipag\t-\t-\t-\t-\tfont\tbroken: " + NOT_A_FONT,
                                 "ipag\tTrueType\tscalable\tUnicode\t%d glyphs\tfont\tshadowed" % glyphs])

    @unittest.skipUnless(DEJAVU_SANS, "DejaVu Sans (fonts-dejavu-core) is not installed")
    def test_a_family_and_style_choose_a_face(self):
        """-f takes an installed family with a style, as the listing names each face, or in
        fontconfig's pattern syntax; a family alone takes its regular face."""
        dejavu = os.path.dirname(DEJAVU_SANS)
        bold = os.path.join(dejavu, "DejaVuSans-Bold.ttf")
        condensed = os.path.join(dejavu, "DejaVuSansCondensed.ttf")
        if not os.path.exists(bold) or not os.path.exists(condensed):
            self.skipTest("DejaVu Sans Bold or Condensed is not installed")
        cases = [
            ("DejaVu Sans Bold", bold),
            ("dejavu sans BOLD", bold),
            ("DejaVu Sans:style=Bold", bold),
            ("DejaVu Sans", DEJAVU_SANS),  # the regular face of many
            ("DejaVu Sans Book", DEJAVU_SANS),
            ("DejaVu Sans Condensed", condensed),  # a style, and a family whose faces are all condensed
            ("IPAゴシック", IPA_GOTHIC),
        ]
        for name, path in cases:
            with self.subTest(name):
                code, out, err = self.run_tilemo(["-f", name, "--fg", "#", "--bg", ".", "Rg"])
                self.assertEqual((code, err), (0, b""))
                self.assert_art(out, self.freetype_art(path, "Rg", [".", "#"]), name)
        code, out, err = self.run_tilemo(["-f", "DejaVu Sans:style=Nothing", "a"])
        self.assertEqual((code, out), (3, b""))
        self.assertTrue(err.startswith(b"tilemo: no font DejaVu Sans:style=Nothing on the font path nor among"), err)
        # Each installed face's listed name chooses that face, the art of its file.
        code, listing, err = self.run_tilemo(["--list-fonts"])
        rows = [line.split("\t") for line in listing.decode().splitlines() if "\tscalable\t" in line]
        faces = [(row[0], os.path.join(row[5], row[6])) for row in rows if row[0].startswith("DejaVu Sans")]
        self.assertIn(("DejaVu Sans Bold", bold), faces)
        for name, path in faces:
            with self.subTest(listed=name):
                self.assertEqual(self.run_tilemo(["-f", name, "--fg", "#", "--bg", ".", "Rg"]),
                                 self.run_tilemo(["-f", path, "--fg", "#", "--bg", ".", "Rg"]))

    def test_shades_draw_freetypes_coverage(self):
        for cells in (" ░▒▓█", "-#", ".:*#@"):
            with self.subTest(cells):
                code, out, err = self.run_tilemo(["-f", IPA_GOTHIC, "--shades", cells, "--size", "20", "字g"])
                self.assertEqual((code, err), (0, b""))
                self.assert_art(out, self.freetype_art(IPA_GOTHIC, "字g", list(cells), 20, grey=True), cells)
        # A cell is a character with its marks and variation selectors.
        code, out, err = self.run_tilemo(["-f", IPA_GOTHIC, "--shades", "\u3000\u2b1c\ufe0f\u2b1b\ufe0f", "ー"])
        self.assertEqual((code, err), (0, b""))
        self.assert_art(out, self.freetype_art(IPA_GOTHIC, "ー", ["\u3000", "\u2b1c\ufe0f", "\u2b1b\ufe0f"],
                                               grey=True), "emoji cells")

    @unittest.skipUnless(DEJAVU_SANS, "DejaVu Sans (fonts-dejavu-core) is not installed")
    def test_a_face_of_a_collection(self):
        with open(DEJAVU_SANS, "rb") as dejavu, open(IPA_GOTHIC, "rb") as ipa:
            self.write("both.ttc", collection(dejavu.read(), ipa.read()))
        # A file whose own name ends in :1 is that file, not a face.
        os.symlink(IPA_GOTHIC, self.path("odd.ttf:1"))
        for font, expected in (("both.ttc", DEJAVU_SANS), ("both.ttc:0", DEJAVU_SANS),
                               ("./both.ttc:1", IPA_GOTHIC), ("./odd.ttf:1", IPA_GOTHIC)):
            with self.subTest(font):
                code, out, err = self.run_tilemo(["-f", font, "--fg", "#", "--bg", ".", "gj"])
                self.assertEqual((code, err), (0, b""))
                self.assert_art(out, self.freetype_art(expected, "gj", [".", "#"]), font)
        self.assertEqual(self.run_tilemo(["-f", "./both.ttc:2", "g"]),
                         (3, b"", b"tilemo: ./both.ttc: has 2 faces; no face 2\n"))

    def test_usage_errors_give_2(self):
        cases = [
            (["--size", "0", "あ"], "--size needs a pixel size from 1 to 1000, not '0'"),
            (["--size", "1001", "あ"], "--size needs a pixel size from 1 to 1000, not '1001'"),
            (["--size=big", "あ"], "--size needs a pixel size from 1 to 1000, not 'big'"),
            (["--shades", "█", "あ"], "--shades needs at least two cells, blank first, not '█'"),
            (["--shades", " \u0301", "あ"], "--shades needs at least two cells, blank first, not ' \u0301'"),
            (["--shades", " █", "--fg", "#", "あ"], "--shades gives every cell; --fg and --bg cannot go with it"),
            (["--bg", ".", "--shades", " █", "あ"], "--shades gives every cell; --fg and --bg cannot go with it"),
            (["--sjis", "--shades", " █", "あ"],
             "--shades draws in UTF-8 shades, and --sjis writes code page 932 in two cells; they cannot go together"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                code, out, err = self.run_tilemo(["-f", IPA_GOTHIC] + args)
                self.assertEqual((code, out), (2, b""))
                self.assertTrue(err.startswith(("tilemo: " + message + "\n").encode()), err)

    def test_a_broken_font_gives_3_with_freetypes_words(self):
        with open(IPA_GOTHIC, "rb") as f:
            self.write("cut.ttf", f.read()[:2000])
        self.write("otto.otf", b"OTTO")
        for font, message in (("./cut.ttf", "./cut.ttf: cannot open the face: unknown file format"),
                              ("./otto.otf", "./otto.otf: cannot open the face: invalid stream operation")):
            with self.subTest(font):
                self.assertEqual(self.run_tilemo(["-f", font, "あ"]), (3, b"", ("tilemo: %s\n" % message).encode()))

    @unittest.skipIf(SANITIZED, "address space limits do not work with sanitizers")
    def test_art_too_large_for_memory_gives_4(self):
        # A thousand pixels square in shades, each glyph most of a megabyte kept: 2000 of them
        # pass 512 MiB long before any art is written.
        text = "".join(chr(0x4E00 + i) for i in range(2000))
        code, out, err = self.run_tilemo(["-f", IPA_GOTHIC, "--size", "1000", "--shades", " ░▒▓█", text],
                                         limit_memory=512 * 1024 * 1024)
        self.assertEqual((code, out, err), (4, b"", b"tilemo: Out of memory.\n"))


@unittest.skipUnless(WINDOWS_EXE and WINE_RUN, "no Windows build given")
class WindowsSmokeTest(ScratchCase):
    """tilemo.exe under Wine: the same art bytes, UTF-8 with CR LF or code page 932."""

    def run_exe(self, args, stdin=b"", env=None, exe=WINDOWS_EXE, local_app_data=None):
        env = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8", **(env or {}))
        command = [exe] + [arg(a) for a in args]
        if local_app_data is not None:
            # Wine sets LOCALAPPDATA from its registry in a process started from Linux, whatever
            # the environment says; a process started from cmd inherits cmd's environment.
            command = ["cmd", "/c", "set LOCALAPPDATA=%s&& %s %s" % (local_app_data, windows_path(exe), " ".join(args))]
        for _ in range(3):
            result = subprocess.run([WINE_RUN] + command, cwd=self.dir,
                                    input=stdin, capture_output=True, timeout=600, env=env)
            # Wine 8 now and then prints "wine client error:<thread>: " as a process ends, when
            # its connection to the Wine server breaks; the program's own work was done. That is
            # Wine's, not the program's: run it again rather than fail on it.
            if b"wine client error:" not in result.stderr:
                break
        return result.returncode, result.stdout, result.stderr

    def test_art_and_statuses(self):
        self.write("font/mini.bdf", MINI)
        self.write("フォント 1/字.bdf", MINI)
        art = self.engine_art("あい", name="mini.bdf")
        cases = [
            ("--sjis: the engine's bytes", ["--sjis", "あい"], 0, art, b""),
            ("UTF-8 with CR LF", ["あい"], 0, art.decode("cp932").encode("utf-8"), b""),
            ("a Japanese path", ["-f", "フォント 1/字.bdf", "--fg", "#", "--bg", ".", "あい"], 0,
             MINI_PICTURE.replace("\n", "\r\n").encode(), b""),
            # The run's locale is C: an English gloss follows each status.
            ("widened", ["-w", "--fg", "#", "--bg", ".", "ｱ"], 1, b"",
             ("tilemo: " + NOT_IN_FONT + NONE_IN_FONT_GLOSS + "\r\n").encode()),
            ("a status message", ["abc"], 1, b"", ("tilemo: " + NOT_IN_FONT + NONE_IN_FONT_GLOSS + "\r\n").encode()),
            ("a status message with --sjis", ["--sjis", "abc"], 1, b"",
             ("tilemo: " + NOT_FULL_WIDTH + " (Enter full-width characters.)\r\n").encode("cp932")),
            ("a name in other capitals: Windows compares names without case", ["-f", "MINI", "--fg", "#", "--bg", ".",
             "あい"], 0, MINI_PICTURE.replace("\n", "\r\n").encode(), b""),
            ("a font file error", ["-f", "gone/x.bdf", "あ"], 3, b"",
             b"tilemo: gone/x.bdf contains an invalid path.\r\n"),
            ("a font file error with --sjis", ["--sjis", "-f", "gone.bdf", "あ"], 3, b"",
             b"tilemo: ./font/gone.bdf was not found.\r\n"),
            ("several lines, one failing", ["あい", "abc"], 1, art.decode("cp932").encode("utf-8"),
             ("tilemo: line 2: " + NOT_IN_FONT + NONE_IN_FONT_GLOSS + "\r\n").encode()),
            # A cell outside code page 932 becomes the conversion's stand-in, which is no cell.
            ("a --sjis cell code page 932 lacks", ["--sjis", "--fg", "🟥", "あい"], 2, b"",
             (b"tilemo: the --fg cell holds a character that code page 932 does not have\n" + USAGE_LINE +
              b"       tilemo --list-fonts\n       tilemo --help | --version\n").replace(b"\n", b"\r\n")),
        ]
        # The formats as the native tool writes them: a picture's bytes alike, colour lines in CR LF.
        native_svg = self.run_tilemo(["-f", "mini.bdf", "--format", "svg", "--ink-color", "red,blue", "あい"])[1]
        native_ansi = self.run_tilemo(["-f", "mini.bdf", "--format", "ansi", "--ink-color", "red", "あい"])[1]
        cases += [
            ("an SVG picture", ["-f", "mini.bdf", "--format", "svg", "--ink-color", "red,blue", "あい"], 0, native_svg, b""),
            ("colour for the console", ["-f", "mini.bdf", "--format", "ansi", "--ink-color", "red", "あい"], 0,
             native_ansi.replace(b"\n", b"\r\n"), b""),
        ]
        for what, args, status, out, err in cases:
            with self.subTest(what):
                self.assertEqual(self.run_exe(args), (status, out, err))
        with self.subTest("a PNG picture, written whole into a pipe"):
            png = ["-f", "mini.bdf", "--format", "png", "--scale", "3", "--ink-color", "teal", "あい"]
            code, out, err = self.run_exe(png)
            self.assertEqual((code, err), (0, b""))
            self.assertEqual(read_png(out), read_png(self.run_tilemo(png)[1]))
        with self.subTest("a name on no folder of the path: font here, beside the program, the user's"):
            code, out, err = self.run_exe(["-f", "gone", "あ"])
            self.assertEqual((code, out), (3, b""))
            self.assertRegex(err, rb"^tilemo: no font gone on the font path nor among the installed fonts' families; "
                                  rb"searched font, [A-Z]:\\.*\\cli\\font, [A-Z]:\\.*\\tilemo\\fonts\r\n$")
        with self.subTest("a failed write"), open("/dev/full", "wb") as device:
            env = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8")
            result = subprocess.run([WINE_RUN, WINDOWS_EXE, "あい"], cwd=self.dir, stdout=device,
                                    stderr=subprocess.PIPE, timeout=600, env=env)
            self.assertEqual(result.returncode, 5)
            self.assertRegex(result.stderr, rb"^tilemo: cannot write standard output: [^\r\n]+\r\n$")
        with self.subTest("standard input in code page 932"):
            self.assertEqual(self.run_exe(["--sjis"], "あい\r\nあい".encode("cp932")),
                             (0, art + b"\r\n" + art, b""))

    def test_folders_named_outside_code_page_932(self):
        """Fonts in folders whose names code page 932 lacks, however they are reached, and the
        messages that name such folders."""
        folders = ["José", "한글", "🙂"]
        for number, folder in enumerate(folders, 1):
            self.write("%s/mini%d.bdf" % (folder, number), MINI)
        self.write("한글/tilemo/fonts/mine.bdf", MINI)
        self.write("José/font/beside.bdf", MINI)
        shutil.copy(WINDOWS_EXE, self.path("José", "tilemo.exe"))
        here = windows_path(self.dir)
        drawn = (0, MINI_PICTURE.replace("\n", "\r\n").encode(), b"")
        cells = ["--fg", "#", "--bg", "."]
        cases = [
            ("-f an absolute path", ["-f", here + "\\José\\mini1.bdf"], {}, {}),
            ("-f a relative path", ["-f", "한글/mini2.bdf"], {}, {}),
            ("-f a path beyond the Basic Multilingual Plane", ["-f", "🙂\\mini3.bdf"], {}, {}),
            ("TILEMO_FONT_PATH", ["-f", "mini2"], {"TILEMO_FONT_PATH": here + "\\José;" + here + "\\한글"}, {}),
            ("TILEMO_FONT_PATH, an emoji", ["-f", "mini3"], {"TILEMO_FONT_PATH": here + "\\🙂"}, {}),
            ("TILEMO_FONT", [], {"TILEMO_FONT": here + "\\José\\mini1.bdf"}, {}),
            ("LOCALAPPDATA", ["-f", "mine"], {}, {"local_app_data": here + "\\한글"}),
            ("font beside the program", ["-f", "beside"], {}, {"exe": self.path("José", "tilemo.exe")}),
        ]
        for what, args, env, how in cases:
            with self.subTest(what):
                self.assertEqual(self.run_exe(args + cells + ["あい"], env=env, **how), drawn)
        with self.subTest("--list-fonts shows the folders whole"):
            code, out, err = self.run_exe(["--list-fonts"], env={"TILEMO_FONT_PATH": ";".join(
                here + "\\" + folder for folder in folders)})
            self.assertEqual((code, err), (0, b""))
            self.assertEqual([line for line in out.decode().split("\r\n") if here in line],
                             ["mini%d\tBDF\t16 px\tJISX0208.1983-0\t2 glyphs\t%s\\%s" % (number, here, folder)
                              for number, folder in enumerate(folders, 1)])
        errors = [
            ("a file error", ["-f", "José/gone.bdf"], "tilemo: José/gone.bdf was not found.\r\n".encode()),
            ("a file error with --sjis: ? for what code page 932 lacks", ["--sjis", "-f", "José/gone.bdf"],
             b"tilemo: Jos?/gone.bdf was not found.\r\n"),
        ]
        for what, args, err in errors:
            with self.subTest(what):
                self.assertEqual(self.run_exe(args + ["あ"]), (3, b"", err))
        with self.subTest("a name on no folder of the path names the folders searched"):
            code, out, err = self.run_exe(["-f", "gone", "あ"], env={"TILEMO_FONT_PATH": here + "\\한글"})
            self.assertEqual((code, out), (3, b""))
            self.assertIn((", %s\\한글, " % here).encode(), err)

    def test_installed_outline_fonts_in_the_users_fonts_folder(self):
        if not os.path.exists(IPA_GOTHIC):
            self.skipTest("fonts-ipafont-gothic is not installed")
        # The user's own Fonts folder, under a LOCALAPPDATA whose name code page 932 lacks; the
        # file's extension in capitals, as Windows may name it.
        fonts = self.path("José", "Microsoft", "Windows", "Fonts")
        os.makedirs(fonts)
        shutil.copy(IPA_GOTHIC, os.path.join(fonts, "IPAG.TTF"))
        local = windows_path(self.path("José"))
        glyphs = sfnt_glyph_count(IPA_GOTHIC)
        code, out, err = self.run_exe(["--list-fonts"], local_app_data=local)
        self.assertEqual((code, err), (0, b""))
        self.assertIn("IPAGothic Regular\tTrueType\tscalable\tISO10646-1\t%d glyphs\t%s\tIPAG.TTF" % (
            glyphs, windows_path(fonts)), out.decode().split("\r\n"))
        found = (0, ("%s\\IPAG.TTF\t0\tIPAGothic\tTrueType\t%d\n" % (windows_path(fonts), glyphs)).encode(), b"")
        cases = [
            ("the English name", "IPAGothic", found),
            ("in other capitals", "ipagothic", found),
            ("the Japanese name, from the name table's UTF-16", "IPAゴシック", found),
            ("the beginning of a name", "IPAGoth", (1, b"", b"")),
            ("a name no font bears: no substitute", "Sans", (1, b"", b"")),
        ]
        for what, name, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.run_exe([name], exe=WINDOWS_LOOKUP, local_app_data=local), expected)
        # tilemo.exe draws from it by its family name, the art tilemo draws from the same file.
        options = ["--size", "12", "--fg", "#", "--bg", ".", "Ab"]
        code, art, err = self.run_tilemo(["-f", IPA_GOTHIC] + options)
        self.assertEqual((code, err), (0, b""))
        self.assertEqual(self.run_exe(["-f", "IPAGothic"] + options, local_app_data=local),
                         (0, art.replace(b"\n", b"\r\n"), b""))
        # The faces' names are kept under each file's size and time: a lookup after the first
        # opens no font file, so a file overwritten with the same size and time is still found
        # by its old names, and one whose time changes is read again.
        caches = [name for name in os.listdir(self.path("José", "tilemo")) if name.startswith("installed-faces-")]
        self.assertEqual(len(caches), 1, caches)
        font = os.path.join(fonts, "IPAG.TTF")
        times = os.stat(font)
        with open(font, "r+b") as f:
            f.write(b"\0" * 4096)
        os.utime(font, ns=(times.st_atime_ns, times.st_mtime_ns))
        self.assertEqual(self.run_exe(["IPAGothic"], exe=WINDOWS_LOOKUP, local_app_data=local), found)
        os.utime(font, ns=(times.st_atime_ns, times.st_mtime_ns + 10**9))
        self.assertEqual(self.run_exe(["IPAGothic"], exe=WINDOWS_LOOKUP, local_app_data=local), (1, b"", b""))

    def test_font_folder_entries_outside_code_page_932(self):
        """--sjis takes the font folder's first entry, as the Windows program lists it."""
        self.write("font/한글.bdf", MINI)
        art = self.engine_art("あい", name="한글.bdf")
        for what, args in [("the first entry", ["--sjis", "あい"]),
                           ("an entry by its name", ["--sjis", "-f", "한글.bdf", "あい"])]:
            with self.subTest(what):
                self.assertEqual(self.run_exe(args), (0, art, b""))


if __name__ == "__main__":
    unittest.main()
