/*
 * Turns typed values into text entries, every overload ending in the writeString that takes three
 * views.
 */
#include "settings/IniBatch.h"

IniBatch& IniBatch::writeString(std::string_view section, std::string_view key,
    std::string_view value)
{
    // Copies the views, so the caller's text may go afterwards; a key written twice leaves two
    // entries, in call order.
    written.push_back({std::string(section), std::string(key), std::string(value)});
    return *this;
}

IniBatch& IniBatch::writeInteger(std::string_view section, std::string_view key,
    std::int32_t value)
{
    return writeString(section, key, std::to_string(value));
}

IniBatch& IniBatch::writeBool(std::string_view section, std::string_view key, bool value)
{
    // IniContents::readBool reads these back as numbers.
    return writeString(section, key, value ? "1" : "0");
}

IniBatch& IniBatch::writeString(const SettingKey& key, std::string_view value)
{
    return writeString(key.section, key.name, value);
}

IniBatch& IniBatch::writeInteger(const SettingKey& key, std::int32_t value)
{
    return writeInteger(key.section, key.name, value);
}

IniBatch& IniBatch::writeBool(const SettingKey& key, bool value)
{
    return writeBool(key.section, key.name, value);
}
