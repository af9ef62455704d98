/*
 * Writes a Table as binary through GameDataWriter and hands the bytes to the bundle at the entry's
 * path. The output starts with a row count, 16-bit by default or 32-bit with count=int. Any other
 * count value writes no count at all. Each row's cells then follow in stored order, and a none
 * cell is written as the writer's no-value marker whatever its column type.
 */
#include "tools/dbwriter/GameDataWriter.h"
#include "tools/resgen/Writers.h"

namespace resgen {

void writeTable(const Table& table, Bundle& out) {
    GameDataWriter data;
    std::string count = table.entry.key("count", "short");
    // The short count is a narrowing cast, so more than 32767 rows would not survive it.
    if (count == "short")
        data.writeShort(static_cast<int16_t>(table.rows.size()));
    else if (count == "int")
        data.writeInt(static_cast<int32_t>(table.rows.size()));
    for (const std::vector<Cell>& row : table.rows) {
        for (const Cell& cell : row) {
            if (cell.none) {
                // The no-value marker replaces the typed value, so the type switch is skipped.
                data.writeNone();
                continue;
            }
            switch (cell.type) {
                case Cell::Byte:
                    data.writeByte(static_cast<int8_t>(cell.number));
                    break;
                case Cell::Short:
                    data.writeShort(static_cast<int16_t>(cell.number));
                    break;
                // Hundredths were counted exactly when the manifest was read, so
                // they go out as the int the reader divides by 100.
                case Cell::Int:
                case Cell::Float:
                    data.writeInt(static_cast<int32_t>(cell.number));
                    break;
                case Cell::String:
                    data.writeString(cell.text);
                    break;
            }
        }
    }
    // The whole table goes to the bundle in one write, after every row is encoded.
    out.write(table.entry.path, data.bytes());
}

} // namespace resgen
