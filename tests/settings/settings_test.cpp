/*
 * Checks how settings are read from and written to ini files in a start directory, and which
 * values live in the object instead. The read and write calls work on the files, so a test can
 * rewrite a file and see the new value through the same Settings object. The colour set chosen
 * with setColourSet and the block budget override belong to one object. Most tests use a fresh
 * temporary directory, and several compare the whole file text, so line ends and blank lines
 * matter.
 */
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace ruvize {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Must stay declared before settings, whose initializer takes its path from it.
    testing::TempDir dir;
    Settings settings{dir.path().string()};
};

TEST_F(SettingsTest, MissingFilesGiveTheDefaults)
{
    EXPECT_EQ(settings.readColourSet(), ColourSet::Windows);
    EXPECT_DOUBLE_EQ(settings.readSimulationSpeed(), 0.2);
    // The fallback for a plain setting is the caller's own argument, while the speed above has a
    // built-in one of 0.2.
    EXPECT_DOUBLE_EQ(settings.readSetting("Axes", "xgain", 7.5), 7.5);
}

TEST_F(SettingsTest, ReadsNumbersAndTreatsEmptyValuesAsMissing)
{
    // An empty verspeed must not be read as 0. The second key shows that blanks around the equals
    // sign are dropped and that section and key are found in any case.
    dir.write("zezerizo.ini", "[Defaults]\nverspeed=\nxgain = 12.5\n");
    EXPECT_DOUBLE_EQ(settings.readSimulationSpeed(), 0.2);
    EXPECT_DOUBLE_EQ(settings.readSetting("defaults", "XGAIN", 0.0), 12.5);
}

TEST_F(SettingsTest, BlockBudgetIsACountOrTheDefault)
{
    EXPECT_EQ(settings.readBlockBudget(), 100000000u);
    // Exponents are accepted, so 1e9 is a valid count. Zero, negative, non-finite and non-numeric
    // texts give the default, and so does 1e300, which no 64-bit count can hold.
    const std::pair<const char *, std::uint64_t> cases[] = {
        {"2500", 2500},     {"1e9", 1000000000}, {"0", 100000000},     {"-5", 100000000},
        {"nan", 100000000}, {"inf", 100000000},  {"1e300", 100000000}, {"abc", 100000000}};
    for (const auto &[text, budget] : cases) {
        dir.write("zezerizo.ini", std::string("[Defaults]\nmaxblocks=") + text + "\n");
        EXPECT_EQ(settings.readBlockBudget(), budget) << text;
    }
}

TEST_F(SettingsTest, WriteStoresSixDecimalsAndKeepsTheRestOfTheFile)
{
    // The input has CRLF line ends and the expected result has plain LF, so a write normalizes the
    // whole file while keeping comments, order and unrelated sections.
    const std::string original = "; machine of room 4\r\n[Machine]\r\nCurrent=None,None,None,None,"
                                 "None,None\r\nxvolts[0]=1.5\r\n\r\n[Other]\r\nkeep=me\r\n";
    dir.write("zezerizo.ini", original);
    settings.writeSetting("Machine", "xvolts[0]", 0.5);
    // No [Defaults] section exists yet: it is appended at the end after a blank line, whereas
    // xvolts[0] above is replaced in its place.
    settings.writeSetting("Defaults", "verspeed", 1);
    EXPECT_EQ(testing::TempDir::read(dir.file("zezerizo.ini")),
              "; machine of room 4\n[Machine]\nCurrent=None,None,None,None,None,None\n"
              "xvolts[0]=0.500000\n\n[Other]\nkeep=me\n\n[Defaults]\nverspeed=1.000000\n");
    EXPECT_EQ(settings.readSettingText("machine", "current", ""), "None,None,None,None,None,None");
}

// The settings file is replaced as the program files are: its permissions stay, and a file
// reached through a symbolic link is written at the link's target.
TEST_F(SettingsTest, WriteKeepsThePermissionsAndASymbolicLink)
{
    const std::string real = dir.write("shared.ini", "[Defaults]\nverspeed=0.5\n");
    // 0640 differs from the usual mode of a new file, so a replacement that forgot to copy the
    // permissions would show.
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    const std::string link = dir.file("zezerizo.ini");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);

    settings.writeSetting("Defaults", "verspeed", 1);

    // Renaming a new file over the link's own path would leave a regular file here and the old
    // text in shared.ini.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(testing::TempDir::read(real), "[Defaults]\nverspeed=1.000000\n");
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // The two entries are shared.ini and the link to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2)
        << "no temporary file stays behind";
}

TEST_F(SettingsTest, WriteIntoAnUnwritableDirectoryFailsQuietly)
{
    // The directory is not created, so the write has nowhere to go; it must return without
    // throwing, and the next read still gives the default.
    const Settings nowhere(dir.file("missing-directory"));
    nowhere.writeSetting("Defaults", "verspeed", 0.5);
    EXPECT_DOUBLE_EQ(nowhere.readSimulationSpeed(), 0.2);
}

TEST_F(SettingsTest, ColourSetComesFromTheOptionFile)
{
    // The colour set has its own file, apart from the one that holds the speed and the machine
    // values; 0 stands for Traditional.
    dir.write("zorvlathe.ini", "[Defaults]\ncolourset=0\n");
    EXPECT_EQ(settings.readColourSet(), ColourSet::Traditional);
    settings.writeColourSet(ColourSet::Windows);
    EXPECT_EQ(settings.readColourSet(), ColourSet::Windows);
}

TEST_F(SettingsTest, SavingALoadedFileTwiceWritesTheSameBytes)
{
    // Runs of carriage returns before a newline belong to one line end, and the last line has no
    // newline at all. The loaded lines must hold neither stray carriage returns nor extra empty
    // lines.
    const std::string path = dir.write(
        "zezerizo.ini", "[RX60]\r\r\nxcounts=5\r\r\r\n; note\r\n[Defaults]\nverspeed=0.5");
    const IniFile loaded = IniFile::load(path);
    EXPECT_EQ(loaded.lines(), (std::vector<std::string>{"[RX60]", "xcounts=5", "; note",
                                                        "[Defaults]", "verspeed=0.5"}));
    ASSERT_TRUE(loaded.save(path));
    const std::string first = testing::TempDir::read(path);
    // Loading the saved file and saving it again must change nothing, so repeated writes cannot
    // make the file grow.
    ASSERT_TRUE(IniFile::load(path).save(path));
    EXPECT_EQ(testing::TempDir::read(path), first);
}

TEST(ColourTable, GivesTheColoursOfBothSetsAndWhiteOutsideTheTable)
{
    struct Case {
        int index;
        Rgb windows;
        Rgb traditional;
    };
    // Index 2 tells the sets apart best, white against black, and is used again below. Index -1
    // lies outside the table and gives white in both sets.
    const Case cases[] = {
        {0, {255, 0, 0}, {255, 255, 255}},      {1, {0, 0, 255}, {128, 0, 0}},
        {2, {255, 255, 255}, {0, 0, 0}},        {3, {0, 255, 0}, {255, 0, 0}},
        {4, {255, 255, 255}, {255, 255, 255}},  {5, {128, 128, 128}, {0, 0, 255}},
        {6, {0, 0, 255}, {0, 255, 0}},          {8, {255, 0, 0}, {255, 0, 0}},
        {-1, {255, 255, 255}, {255, 255, 255}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(colourOf(c.index, ColourSet::Windows), c.windows) << c.index;
        EXPECT_EQ(colourOf(c.index, ColourSet::Traditional), c.traditional) << c.index;
    }
    // The member colourOf takes the set from the object, which starts with Windows, so the same
    // index turns from white to black after setColourSet.
    Settings settings;
    EXPECT_EQ(settings.colourOf(2), (Rgb{255, 255, 255}));
    settings.setColourSet(ColourSet::Traditional);
    EXPECT_EQ(settings.colourOf(2), (Rgb{0, 0, 0}));
}

TEST(SettingsPath, UsesTheStartDirectoryOrTheCurrentOne)
{
    EXPECT_EQ(Settings().mainSettingsPath(), "./zezerizo.ini");
    // A trailing slash on the start directory is not doubled, and the next line shows that a
    // missing one is added.
    EXPECT_EQ(Settings("/home/op/").settingsPath("zorvlathe.ini"), "/home/op/zorvlathe.ini");
    EXPECT_EQ(Settings("/home/op").mainSettingsPath(), "/home/op/zezerizo.ini");
    EXPECT_EQ(Settings::inWorkingDirectory().startDirectory(),
              std::filesystem::current_path().string());
}

// Two runs' settings in two directories share nothing: each reads and writes its own files
// and keeps its own colour set and block budget.
TEST(SettingsObjects, KeepTheirDirectoriesColoursAndBudgetsApart)
{
    testing::TempDir first;
    testing::TempDir second;
    Settings a(first.path().string());
    Settings b(second.path().string());
    a.writeSetting("Defaults", "verspeed", 0.5);
    a.setColourSet(ColourSet::Traditional);
    // The override wins over the default of 100000000 for this object alone; setting it to 0
    // further down removes it again.
    a.setBlockBudgetOverride(40);

    EXPECT_DOUBLE_EQ(a.readSimulationSpeed(), 0.5);
    EXPECT_DOUBLE_EQ(b.readSimulationSpeed(), 0.2);
    EXPECT_EQ(b.colourSet(), ColourSet::Windows);
    EXPECT_EQ(a.readBlockBudget(), 40u);
    EXPECT_EQ(b.readBlockBudget(), 100000000u);
    a.setBlockBudgetOverride(0);
    EXPECT_EQ(a.readBlockBudget(), 100000000u);
    // The reads through b must not create a file as a side effect, nor may the write through a
    // land in b's directory.
    EXPECT_FALSE(std::filesystem::exists(second.file("zezerizo.ini")));
}

} // namespace
} // namespace ruvize
