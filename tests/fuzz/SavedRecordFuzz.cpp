// A saved record's text, as the serializer reads it from the save folder: size- and
// depth-limited parsing, then the record's field list. Records of several shapes read the same
// text; one that reads it must write a text that reads back to the very same text. The text
// also goes through a serializer's folder, where an unreadable file is moved aside.
#include "economy/CurrencySavedData.h"
#include "economy/ProducerSavedData.h"
#include "idle/JsonSerializer.h"
#include "idle/StageData.h"
#include "progression/events/EventSettingsData.h"
#include "progression/goals/GoalSavedData.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace {

template <class Record>
void ReadAsText(std::string_view text) {
    Record record;
    if (!Ticwork::JsonSerializer::FromText(text, record)) return;
    const std::string written = Ticwork::JsonSerializer::ToText(record);
    Record again;
    std::string error;
    if (!Ticwork::JsonSerializer::FromText(written, again, &error))
        FuzzSupport::Fail("a written record does not read back: " + error);
    if (Ticwork::JsonSerializer::ToText(again) != written) FuzzSupport::Fail("a record changed on a second round");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::QuietLog();
    static const FuzzSupport::TempFolder folder("saved");
    const auto text = FuzzSupport::Text(data, size);
    ReadAsText<Ticwork::CurrencySavedData>(text);
    ReadAsText<Ticwork::GeneratorEntitySavedData>(text);
    ReadAsText<Ticwork::StageSavedData>(text);
    ReadAsText<Ticwork::EventSettingsSavedData>(text);
    ReadAsText<Ticwork::GoalSavedData>(text);

    {
        Ticwork::JsonSerializer serializer(folder.path());
        std::ofstream(folder.path() / "record.json", std::ios::binary).write(text.data(), static_cast<std::streamsize>(size));
        Ticwork::CurrencySavedData record;
        (void)serializer.Deserialize("record", record);
    }
    folder.Clear();
    return 0;
}
