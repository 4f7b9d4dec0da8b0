// The balance report as a designer runs it: scripts/balance.sh writes the page and the numbers for
// two content folders side by side, on a short run so that it stays quick.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "RunnerProcess.h"
#include "app/Content.h"
#include "platform/data/Json.h"

namespace kg {
namespace {

namespace fs = std::filesystem;

test::RunResult Balance(const std::string& args) {
  return test::RunCommand(std::string("KEELGUARD=") + KEELGUARD_RUNNER + " " + KEELGUARD_SCRIPTS + "/balance.sh " +
                          args);
}

TEST(BalanceReport, WritesThePageAndTheNumbersForTwoContentFoldersSideBySide) {
  fs::path out = test::FreshFolder("balance") / "report";
  std::string content = Content::DefaultFolder().string();
  test::RunResult r =
      Balance("--out " + out.string() + " --content " + content + " --against " + content + " --seeds 2 --seconds 150");
  ASSERT_EQ(r.code, 0) << r.out;

  std::ifstream summaryFile(out / "summary.json");
  ASSERT_TRUE(summaryFile) << r.out;
  json::Json summary = json::Json::parse(summaryFile);
  EXPECT_EQ(summary["seeds"], json::Json::parse("[1, 2]"));
  ASSERT_EQ(summary["contents"].size(), 2u);
  for (const json::Json& entry : summary["contents"]) {
    for (const char* c : {"idle", "builder", "spender", "upgraded"}) {
      const json::Json& seeds = entry["cases"][c]["seeds"];
      ASSERT_EQ(seeds.size(), 2u) << c;
      for (const json::Json& seed : seeds) {
        EXPECT_FALSE(seed["waves"].empty()) << c;
        EXPECT_FALSE(seed["waves_per_run"].empty()) << c;
        EXPECT_TRUE(seed.contains("coins_earned") && seed.contains("losses") && seed.contains("cards")) << c;
      }
    }
    EXPECT_FALSE(entry["checks"].empty());
  }
  // The same folder twice on the same seeds plays the same games.
  EXPECT_EQ(summary["contents"][0]["cases"], summary["contents"][1]["cases"]);

  std::stringstream page;
  page << std::ifstream(out / "index.html").rdbuf();
  EXPECT_NE(page.str().find("<svg"), std::string::npos);
  EXPECT_NE(page.str().find("Balance factor per wave"), std::string::npos);
}

TEST(BalanceReport, ABadFolderIsRefusedWithAClearLine) {
  fs::path out = test::FreshFolder("balance-bad");
  test::RunResult r = Balance("--out " + (out / "report").string() + " --content " + out.string());
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("is not a content folder"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(out / "report"));
}

}  // namespace
}  // namespace kg
