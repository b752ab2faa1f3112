// `vantorel check`: metrics and pre-launch messages of a stored design, and its refusals.
#include "app/check_command.hpp"
#include "fixtures/blueprint_fixtures.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/domain/comma_decimal_locale.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>

namespace app {
namespace {

// Runs RunCheckCommand inside the test process on design files written to a folder of the test's
// own, then judges the exit status and the two captured streams. Status 0 means the design could
// be read, even if it is not ready to launch; 1 means the path or its text gives no design; 2
// means the arguments themselves are wrong. Write hands back the path that Run takes. Run does not
// clear the streams, so a test that runs the command more than once must empty them wherever an
// earlier run's text could satisfy or upset a later check.
class CheckCommandTest : public ::testing::Test {
protected:
    std::filesystem::path folder;
    std::ostringstream out;
    std::ostringstream err;

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("vantorel-check-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder / name;
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Binary mode keeps the bytes as given, which the byte order mark
        // case relies on.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    int Run(std::vector<std::string> args) { return RunCheckCommand(args, out, err); }
};

TEST_F(CheckCommandTest, PrintsMetricsAndReadiness) {
    const std::string path = Write("standard.json", game::BlueprintJson::Write(fixtures::StandardDesign()));
    ASSERT_EQ(Run({path}), 0) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("id standard\n"), std::string::npos) << text;
    EXPECT_NE(text.find("cost 53.071\n"), std::string::npos) << text;
    EXPECT_NE(text.find("power 100.000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ready true\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("message "), std::string::npos) << text;
}

TEST_F(CheckCommandTest, ListsEveryMessageOnItsOwnLine) {
    const std::string path = Write("empty.json", game::BlueprintJson::Write(game::EditableBlueprint{}));
    ASSERT_EQ(Run({path}), 0);
    // One search across all four lines also fixes their order and that nothing stands between
    // them.
    EXPECT_NE(out.str().find("ready false\nmessage 至少画一根车架梁\nmessage 至少安装两个轮胎（还差 2 个）\n"
                             "message 至少安装一个发动机\n"),
              std::string::npos)
        << out.str();
}

TEST_F(CheckCommandTest, JsonOutputIsOneObject) {
    const std::string path = Write("max.json", game::BlueprintJson::Write(fixtures::MaximalDesign()));
    ASSERT_EQ(Run({"--json", path}), 0);
    // With exceptions off, unparsable output becomes a value that is not an object, so the next
    // line fails with the output shown instead of throwing.
    const nlohmann::json report = nlohmann::json::parse(out.str(), nullptr, false);
    ASSERT_TRUE(report.is_object()) << out.str();
    EXPECT_EQ(report["id"], "maximal");
    EXPECT_EQ(report["power"], 400.0);
    EXPECT_EQ(report["ready"], false);
    // Must stop the test on a mismatch, because indexing past the end of a const JSON array is
    // undefined.
    ASSERT_EQ(report["messages"].size(), 1u);
    EXPECT_EQ(report["messages"][0], "超出预算 154.7/90");
    EXPECT_TRUE(report["centerOfMass"].contains("x"));
}

TEST_F(CheckCommandTest, TextThatIsNotADesignGivesTheReasonAndOne) {
    // The JSON is well formed; what fails is beam 2, which ends at node 9 while the only node is
    // 1.
    const std::string path =
        Write("bad.json", R"({"nextId":3,"nodes":[{"id":1}],"beams":[{"id":2,"nodeA":1,"nodeB":9}]})");
    EXPECT_EQ(Run({path}), 1);
    EXPECT_NE(err.str().find("missing node 9"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
    // Without clearing, the next search could be met by the previous refusal.
    err.str("");
    EXPECT_EQ(Run({(folder / "absent.json").string()}), 1);
    EXPECT_NE(err.str().find("absent.json: no such file or directory"), std::string::npos) << err.str();
    err.str("");
    EXPECT_EQ(Run({folder.string()}), 1);
    EXPECT_NE(err.str().find(": is a directory"), std::string::npos) << err.str();
    err.str("");
    EXPECT_EQ(Run({Write("bom.json", "\xEF\xBB\xBF{}")}), 1);
    EXPECT_NE(err.str().find("byte order mark"), std::string::npos) << err.str();
    // Only the two wheel sizes exist.
    for (const int size : {99, -1, 2}) {
        game::EditableBlueprint design = fixtures::StandardDesign();
        // The cast makes a value outside the enumerators, and the writer has to put it in the text
        // unchanged for the reader to have something to refuse.
        design.wheels[1].size = static_cast<game::WheelSize>(size);
        err.str("");
        EXPECT_EQ(Run({Write("size.json", game::BlueprintJson::Write(design))}), 1) << size;
        EXPECT_NE(err.str().find("wheel " + std::to_string(design.wheels[1].id) + " has size " +
                                 std::to_string(size)),
                  std::string::npos)
            << err.str();
        // The same text goes to the reader directly, so the command and the loader cannot drift
        // apart on which sizes they accept.
        EXPECT_FALSE(game::BlueprintJson::Read(game::BlueprintJson::Write(design)).blueprint)
            << "the loader too";
    }
}

// A design's name is the player's text: a newline in it must not forge a "ready true" line.
TEST_F(CheckCommandTest, TheNameIsEscapedOnItsLine) {
    game::EditableBlueprint design = fixtures::StandardDesign();
    // Besides the ASCII controls, U+0085, U+2028 and U+2029 are here because some readers break
    // lines at them. The backslash is here because it must be doubled, or a typed backslash and n
    // would look like an escaped newline.
    design.id = "car\nready true\r\t\x01\\\u0085x\u2028y\u2029z";
    ASSERT_EQ(Run({Write("forged.json", game::BlueprintJson::Write(design))}), 0) << err.str();
    // Takes the output up to its first newline. If the newline in the name went through raw, this
    // would be just "id car".
    EXPECT_EQ(out.str().substr(0, out.str().find('\n') + 1),
              "id car\\nready true\\r\\t\\x01\\\\\\u0085x\\u2028y\\u2029z\n")
        << out.str();
    out.str("");
    ASSERT_EQ(Run({"--json", Write("forged.json", game::BlueprintJson::Write(design))}), 0);
    EXPECT_EQ(nlohmann::json::parse(out.str())["id"], design.id) << "JSON carries the name as it is";
}

TEST_F(CheckCommandTest, NumbersIgnoreTheCLocale) {
    game::CommaDecimalLocale locale;
    if (!locale.Active())
        GTEST_SKIP() << "no locale with a comma decimal separator could be made";
    ASSERT_EQ(Run({Write("max.json", game::BlueprintJson::Write(fixtures::MaximalDesign()))}), 0);
    EXPECT_NE(out.str().find("message 超出预算 154.7/90\n"), std::string::npos) << out.str();
    // Covers the metric lines as well as the message: 154.7 printed through the C locale would
    // read 154,7. It also means the plain report for this design may hold no comma for other
    // reasons.
    EXPECT_EQ(out.str().find(','), std::string::npos) << out.str();
}

TEST_F(CheckCommandTest, BadArgumentsGiveTwo) {
    EXPECT_EQ(Run({}), 2);
    // Status 2 rather than 1, though no a.json was written: the arguments are judged before a
    // missing file is reported.
    EXPECT_EQ(Run({"a.json", "--verbose"}), 2);
    EXPECT_EQ(Run({"a.json", "b.json"}), 2);
    EXPECT_NE(err.str().find("unknown argument: --verbose"), std::string::npos) << err.str();
}

} // namespace
} // namespace app
