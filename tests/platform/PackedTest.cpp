// The packed form of records: a record comes back as it went in, and bytes that are cut short, run
// on, or hold a length past their end are refused instead of read beyond the data or allocated.
#include <gtest/gtest.h>

#include "platform/data/Packed.h"

namespace kg {
namespace {

struct Row {
  std::string kind;
  std::vector<float> values;
  static constexpr auto Fields() { return std::tuple{json::F("kind", &Row::kind), json::F("values", &Row::values)}; }
};

enum class Shade { light, dark };

struct Table {
  int count = 0;
  bool on = false;
  Shade shade = Shade::light;
  Vector3 at;
  Color colour;
  std::vector<Row> rows;
  static constexpr auto Fields() {
    return std::tuple{json::F("count", &Table::count),   json::F("on", &Table::on),
                      json::F("shade", &Table::shade),   json::F("at", &Table::at),
                      json::F("colour", &Table::colour), json::F("rows", &Table::rows)};
  }
};

Table Sample() {
  Table t;
  t.count = -3;
  t.on = true;
  t.shade = Shade::dark;
  t.at = {1.5f, -2, 1e30f};
  t.colour = {0.1f, 0.2f, 0.3f, 1};
  t.rows = {{"walker", {1, 2.5f}}, {"", {}}, {"boss", {-0.f}}};
  return t;
}

Table Unpacked(std::string_view bytes) {
  Table t;
  packed::Reader in(bytes);
  packed::Read(in, t);
  if (!in.AtEnd()) throw packed::PackedError("left over");
  return t;
}

TEST(Packed, ARecordComesBackAsItWentIn) {
  std::string bytes;
  packed::Write(bytes, Sample());
  EXPECT_EQ(json::ToJson(Unpacked(bytes)).dump(), json::ToJson(Sample()).dump());
}

TEST(Packed, DamagedBytesAreRefused) {
  std::string bytes;
  packed::Write(bytes, Sample());
  for (size_t n = 0; n < bytes.size(); ++n)
    EXPECT_THROW(Unpacked(bytes.substr(0, n)), packed::PackedError) << "cut to " << n << " bytes";
  EXPECT_THROW(Unpacked(bytes + '\0'), packed::PackedError);
  // The list of rows claims four thousand million rows: refused before any is made.
  std::string huge;
  packed::Write(huge, Table{});
  huge.replace(huge.size() - 4, 4, "\xff\xff\xff\xff");
  EXPECT_THROW(Unpacked(huge + std::string(64, 'x')), packed::PackedError);
}

}  // namespace
}  // namespace kg
