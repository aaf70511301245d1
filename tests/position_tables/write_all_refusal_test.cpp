// The write all of every table window looks at its cells before it sends a value: a cell
// whose number no value field carries refuses the whole write, so that the amplifier keeps
// the table it had and receives no write (nor, for the block tables, the write enable).
#include <gtest/gtest.h>

#include "platform/message_boxes.h"
#include "position_tables/point_table_editor.h"
#include "position_tables/position_block_editor.h"
#include "position_tables/speed_block_editor.h"
#include "tests/position_tables/table_rig.h"

namespace tavrin {
namespace {

// Each table: the kind that offers it, its values in the simulated amplifier, and the keys
// of the requests that change them (the value writes and the write enable).
template <class Editor>
struct Table;

template <>
struct Table<PositionBlockEditor> {
  static constexpr int kKind = 3;
  static ampsim::ValueTable& values(ampsim::PositionTablesModel& m) { return m.blocks; }
  static std::vector<std::string> changing() { return {"2805", "2806", "2807", "2820"}; }
};

template <>
struct Table<SpeedBlockEditor> {
  static constexpr int kKind = 3;
  static ampsim::ValueTable& values(ampsim::PositionTablesModel& m) { return m.speeds; }
  static std::vector<std::string> changing() { return {"3013", "3014", "3015", "3016", "3017"}; }
};

template <>
struct Table<PointTableEditor> {
  static constexpr int kKind = 7;
  static ampsim::ValueTable& values(ampsim::PositionTablesModel& m) { return m.points; }
  static std::vector<std::string> changing() { return {"4308", "4309", "4310", "4311", "4312", "4313"}; }
};

template <class Editor>
class WriteAllRefusal : public ::testing::Test {};

using Editors = ::testing::Types<PositionBlockEditor, SpeedBlockEditor, PointTableEditor>;
TYPED_TEST_SUITE(WriteAllRefusal, Editors);

TYPED_TEST(WriteAllRefusal, NumberNoFieldCarriesRefusesTheWriteBeforeAnyValue) {
  using T = Table<TypeParam>;
  // Beyond the 24 bits of a signed field, with or without its point, and more digits than a
  // hex-type field has.
  for (const char* text : {"9000.000", "-9000.000", "12345678"}) {
    SCOPED_TRACE(text);
    test::TableRig<TypeParam> rig(T::kKind);
    rig.readAll();
    const auto held = T::values(rig.model()).rows;
    rig.grid().setText(1, 2, "7");  // an edit before the refused cell: it must not go out either
    rig.grid().setText(3, 1, text);
    rig.editor.WriteAllBlocks();

    EXPECT_EQ(rig.messages(), std::vector<std::string>{"0014"});
    for (const auto& request : rig.requests())
      for (const auto& key : T::changing()) EXPECT_NE(request.rfind(key, 0), 0u) << request;
    EXPECT_EQ(T::values(rig.model()).rows, held);
    EXPECT_FALSE(T::values(rig.model()).writeEnabled);
    // The refused cell is the current one, as when a write stops at a cell.
    EXPECT_EQ(rig.grid().row(), 3);
    EXPECT_EQ(rig.editor.currentColumn(), 1);
    EXPECT_EQ(rig.grid().col(), rig.editor.parkingColumn());
    EXPECT_EQ(rig.busy.depth, 0);
  }
}

// The point table passes over a cell whose value the amplifier hides, or whose text holds no
// value of its column's kind: such a cell refuses nothing, whatever its number. Learning that
// costs one read of the cell before the write; the write itself goes on as before.
TEST(PointTableWriteAll, NumberNoFieldCarriesIsPassedOverWhereTheColumnWouldPassItOver) {
  for (char attribute : {'9' /* signed decimal, hidden */, '0' /* hex type: a signed text holds none */}) {
    SCOPED_TRACE(attribute);
    test::TableRig<PointTableEditor> rig(7);
    auto& points = rig.model().points;
    points.rows.resize(1);
    rig.readAll();
    points.columns[0].attribute = attribute;
    const auto held = points.rows;
    rig.grid().setText(1, 1, "-9000.000");
    rig.grid().setText(1, 2, "7");
    rig.boxes.answer(kButtonOk);
    rig.editor.WriteAllBlocks();

    const auto requests = rig.requests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[0], "4314 00");
    EXPECT_EQ(requests[1], "4302 01");  // the position's attribute, before anything is written
    EXPECT_EQ(requests.size(), 2u + 2 + 5 * 3);  // the position read and read back, not written
    EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0029", "0028"}));
    EXPECT_EQ(rig.boxes.shown[0].detail, "Point1  Position  ");
    EXPECT_EQ(points.rows[0][0], held[0][0]);
    EXPECT_EQ(points.rows[0][1], 7);
  }
}

}  // namespace
}  // namespace tavrin
