// Runs the built stand-in against a scratch temp folder and settings store.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "testing/temp_dir.h"

namespace {

// exitCode is -1 when the process did not end normally; out and err hold its whole standard output
// and error.
struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
};

class HostModeler : public ::testing::Test {
 protected:
  // Each test gets a fresh temp folder and a store whose key names it with a trailing separator,
  // so send and take work without more setup.
  void SetUp() override {
    std::filesystem::create_directory(dir / "temp");
    Store("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix\\Brimlow\\path]\ntemp=" + temp() + "\n");
  }
  // Overwrites the whole store, so a test can replace the key SetUp wrote or leave out the temp
  // value.
  void Store(const std::string& text) { TempDir::Write(dir / "store.ini", text); }
  std::string temp() const { return dir / "temp/"; }

  Outcome Command(QStringList args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the child at the scratch store through MODELER_REGISTRY; the rest of the environment
    // is inherited.
    env.insert("MODELER_REGISTRY", QString::fromStdString(dir / "store.ini"));
    process.setProcessEnvironment(env);
    process.start(HOSTMODELER_PATH, args);
    // Waits at most ten seconds; a hang fails here, yet the outcome is still read.
    EXPECT_TRUE(process.waitForFinished(10000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
  }

  // Sorted, so comparisons do not depend on the directory's order.
  std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
};

// A final newline gives no empty last line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(HostModeler, SampleDumpsTheSameInBothVariants) {
  const QString v81 = QString::fromStdString(dir / "sample.kvx");
  const QString v91 = QString::fromStdString(dir / "sample91.kvx");
  ASSERT_EQ(Command({"sample", v81}).exitCode, 0);
  ASSERT_EQ(Command({"sample", "--v91", v91}).exitCode, 0);
  // Each variant begins with its own 8-byte tag.
  EXPECT_EQ(TempDir::Read(dir / "sample.kvx").substr(0, 8), std::string("KVX v81\x1A", 8));
  EXPECT_EQ(TempDir::Read(dir / "sample91.kvx").substr(0, 8), std::string("KVX v91\0", 8));

  Outcome a = Command({"dump", v81});
  Outcome b = Command({"dump", v91});
  ASSERT_EQ(a.exitCode, 0) << a.err;
  ASSERT_EQ(b.exitCode, 0) << b.err;
  std::vector<std::string> lines = Lines(a.out);
  std::vector<std::string> lines91 = Lines(b.out);
  // Six header lines, then the cube's 8 vertices and 12 triangles, the cube being current object
  // 0.
  ASSERT_EQ(lines.size(), 6u + 8 + 12);
  const std::vector<std::string> head = {"variant v81", "objects 3 current 0", "name 0 b", "name 1 a",
                                         "name 2 B", "vertices 8 polygons 12"};
  EXPECT_EQ(std::vector(lines.begin(), lines.begin() + 6), head);
  // Fixed16 65536 is 1.0: the cube's corners lie at -1 and +1.
  EXPECT_EQ(lines[6], "v 0 -65536 -65536 -65536");
  EXPECT_EQ(lines[13], "v 7 65536 65536 65536");
  // The cube's first face, wound outward, with its diagonal (edge a-b) hidden.
  EXPECT_EQ(lines[14], "f 0 0 3 1 0x6001");
  EXPECT_EQ(lines91[0], "variant v91");
  // Everything after the variant line matches, so the v91 file keeps the names, coordinates,
  // triangles and edge flags.
  EXPECT_EQ(std::vector(lines.begin() + 1, lines.end()), std::vector(lines91.begin() + 1, lines91.end()));
}

TEST_F(HostModeler, DumpShowsTheCurrentObjectWithLocalIndices) {
  const std::string path = dir / "sample.kvx";
  ASSERT_EQ(Command({"sample", QString::fromStdString(path)}).exitCode, 0);
  std::string bytes = TempDir::Read(path);
  // Byte 0x00F is read as the current object index, as "current 1" below shows.
  bytes[0x00F] = 1;  // the column
  TempDir::Write(path, bytes);
  Outcome r = Command({"dump", QString::fromStdString(path)});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  // The column: 12 vertices, 12 side and 8 cap triangles.
  ASSERT_EQ(lines.size(), 6u + 12 + 20);
  EXPECT_EQ(lines[1], "objects 3 current 1");
  EXPECT_EQ(lines[5], "vertices 12 polygons 20");
  EXPECT_EQ(lines[6], "v 0 229376 0 0");  // x = 3.5
  // Indices stay within the column's own 12 vertices although the cube's 8 come first, and each
  // face's printed flags have their lowest bit set.
  for (size_t i = 18; i < lines.size(); ++i) {
    int index, a, b, c;
    unsigned flags;
    ASSERT_EQ(std::sscanf(lines[i].c_str(), "f %d %d %d %d 0x%4x", &index, &a, &b, &c, &flags), 5) << lines[i];
    EXPECT_TRUE(a >= 0 && a < 12 && b >= 0 && b < 12 && c >= 0 && c < 12) << lines[i];
    EXPECT_EQ(flags & 1, 1u);
  }
  // The first cap triangle draws its two rim edges, not the inner diagonal.
  EXPECT_EQ(lines[6 + 12 + 12], "f 12 0 1 2 0xc001");
}

TEST_F(HostModeler, DumpRefusesWhatIsNoModel) {
  // An unknown header tag is refused: exit 1, exactly one line on stderr, nothing on stdout.
  TempDir::Write(dir / "junk.kvx", "KVX v82 and more bytes than a header");
  Outcome r = Command({"dump", QString::fromStdString(dir / "junk.kvx")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "not a model\n");
  EXPECT_EQ(r.out, "");
  // A missing file fails earlier, at opening.
  r = Command({"dump", QString::fromStdString(dir / "missing.kvx")});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("cannot open"), std::string::npos);
}

TEST_F(HostModeler, SendPutsACopyIntoTheTempFolder) {
  TempDir::Write(dir / "model.kvx", "model bytes");
  Outcome r = Command({"send", QString::fromStdString(dir / "model.kvx")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(TempDir::Read(temp() + "kvxout.tmp"), "model bytes");
  EXPECT_EQ(Entries(temp()), std::vector<std::string>{"kvxout.tmp"});  // no staging file left
  // The source is copied, not moved.
  EXPECT_EQ(TempDir::Read(dir / "model.kvx"), "model bytes");

  // A missing source fails, and the message names the copy.
  r = Command({"send", QString::fromStdString(dir / "missing.kvx")});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("cannot copy"), std::string::npos);
}

TEST_F(HostModeler, TakeMovesTheResultsOut) {
  const std::string out = dir / "out";
  std::filesystem::create_directory(out);
  // With neither result file present, take succeeds and prints nothing, since absent files are
  // skipped.
  Outcome none = Command({"take", QString::fromStdString(out)});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.out, "");

  TempDir::Write(temp() + "kvxin.lod", "deformed");
  TempDir::Write(temp() + "kvxin.mrg", "new object");
  // kvxout.tmp is not one of the files take moves.
  TempDir::Write(temp() + "kvxout.tmp", "stays");
  Outcome r = Command({"take", QString::fromStdString(out)});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // One printed line per moved file, the .lod before the .mrg, in the order take walks them.
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{out + "/kvxin.lod", out + "/kvxin.mrg"}));
  EXPECT_EQ(TempDir::Read(out + "/kvxin.lod"), "deformed");
  EXPECT_EQ(TempDir::Read(out + "/kvxin.mrg"), "new object");
  EXPECT_EQ(Entries(temp()), std::vector<std::string>{"kvxout.tmp"});
}

TEST_F(HostModeler, UsageErrorsAndAMissingStoreAreReported) {
  // No command, an unknown one, a missing operand, two operands, and --v91 outside sample all end
  // with the usage text.
  for (QStringList args : {QStringList{}, QStringList{"frobnicate", "x"}, QStringList{"dump"},
                           QStringList{"send", "a", "b"}, QStringList{"dump", "--v91", "x"}}) {
    Outcome r = Command(args);
    EXPECT_NE(r.exitCode, 0) << args.join(' ').toStdString();
    EXPECT_NE(r.err.find("usage: hostmodeler"), std::string::npos) << args.join(' ').toStdString();
  }
  // The folder is checked before the store is read.
  Outcome r = Command({"take", QString::fromStdString(dir / "nowhere")});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("is not a folder"), std::string::npos);

  // Without the store file the key is not found.
  std::filesystem::remove(dir / "store.ini");
  TempDir::Write(dir / "model.kvx", "model bytes");
  r = Command({"send", QString::fromStdString(dir / "model.kvx")});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("has no key"), std::string::npos);
  // A value left empty is none: nothing goes to the current folder.
  for (const char* values : {"modeldata=/x/\n", "temp=\n", "temp =  \n"}) {
    // A section holding only another value, an empty value or one of blanks all count as no temp
    // value.
    Store(std::string("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix\\Brimlow\\path]\n") + values);
    r = Command({"send", QString::fromStdString(dir / "model.kvx")});
    EXPECT_NE(r.exitCode, 0) << values;
    EXPECT_NE(r.err.find("no value \"temp\""), std::string::npos) << values;
  }
  // Looked for as a relative path, in the test's own working folder.
  EXPECT_FALSE(std::filesystem::exists("kvxout.tmp"));

  // Over a mebibyte of padding makes the store too large even though its key and value are valid.
  Store("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix\\Brimlow\\path]\ntemp=" + temp() + "\n" +
        std::string(1 << 20, '#'));
  r = Command({"send", QString::fromStdString(dir / "model.kvx")});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("is too large"), std::string::npos) << r.err;
}

// The folder as a user may write it: blanks around it, no separator at its
// end. The files go into the folder, where the tools look for them.
TEST_F(HostModeler, TheTempFolderAsWrittenInTheStoreIsTheFolderUsed) {
  Store("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quendrix\\Brimlow\\path]\n temp = " + (dir / "temp") + " \n");
  TempDir::Write(dir / "model.kvx", "model bytes");
  Outcome r = Command({"send", QString::fromStdString(dir / "model.kvx")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(TempDir::Read(dir / "temp/kvxout.tmp"), "model bytes");
  // take finds results in the same trimmed folder.
  TempDir::Write(dir / "temp/kvxin.mrg", "merge");
  std::filesystem::create_directory(dir / "out");
  r = Command({"take", QString::fromStdString(dir / "out")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(TempDir::Read(dir / "out/kvxin.mrg"), "merge");
}

}  // namespace
