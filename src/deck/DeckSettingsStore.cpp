#include "deck/DeckSettingsStore.h"

#include <charconv>
#include <cmath>

namespace
{
    namespace Key
    {
        constexpr const char* matchSourceRate     = "matchSourceRate";
        constexpr const char* volume              = "volume";
        constexpr const char* vuReferenceDbfs     = "vuReferenceDbfs";
        constexpr const char* tooltipsEnabled     = "tooltipsEnabled";
        constexpr const char* alwaysOnTop         = "alwaysOnTop";
        constexpr const char* randomThemeOnLaunch = "randomThemeOnLaunch";
        constexpr const char* vuSkin              = "vuSkin";
        constexpr const char* myStylesXml         = "myStylesXml";
        constexpr const char* chassisTheme        = "chassisTheme";
        constexpr const char* lowerPanelsSwapped  = "lowerPanelsSwapped";
        constexpr const char* defaultSpectrumMode = "defaultSpectrumMode";
        constexpr const char* analysisPrimary     = "analysisPrimary";
        constexpr const char* audioDeviceState    = "audioDeviceState";
    }

    // Older builds kept one swap flag per panel pair; the first one present stands for all.
    constexpr const char* legacySwapKeys[] = { "swapVuLowerPanels", "swapSpectrumLowerPanels", "swapLevelLowerPanels" };

    // JUCE's getBoolValue reads any text that is not a number as false, which would silently turn off
    // flags that default to on; only the forms a bool is ever written in count.
    std::optional<bool> parseBool (const juce::String& stored)
    {
        const auto text = stored.trim();

        if (text == "1" || text.equalsIgnoreCase ("true"))
            return true;

        if (text == "0" || text.equalsIgnoreCase ("false"))
            return false;

        return std::nullopt;
    }

    // The whole text must be one finite decimal number: getDoubleValue reads "abc" as 0 and lets "nan"
    // and "inf" through, and neither belongs on a knob.
    std::optional<double> parseFiniteNumber (const juce::String& stored)
    {
        auto text = stored.trim().toStdString();

        if (! text.empty() && text.front() == '+')
            text.erase (0, 1);

        double value = 0.0;
        const auto* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars (text.data(), end, value);

        if (text.empty() || error != std::errc() || stop != end || ! std::isfinite (value))
            return std::nullopt;

        return value;
    }

    // The shortest plain decimal that reads back as the same float, so a stored "0.8" stays "0.8".
    juce::String numberText (float value)
    {
        char buffer[64]; // room for any finite float in fixed notation
        const auto [stop, error] = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed);
        jassert (error == std::errc());
        return juce::String (buffer, (size_t) (stop - buffer));
    }

    float sanitisedVolume (double value)
    {
        return std::isfinite (value) ? (float) juce::jlimit (0.0, 1.0, value) : DeckSettings{}.volume;
    }

    juce::String boolText (bool value)
    {
        return value ? "1" : "0";
    }

    // The form in which the device manager's state comes back from the file: compact, without a header.
    juce::String compactXml (const juce::String& text)
    {
        if (auto xml = juce::parseXML (text))
            return xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

        return text;
    }

    // The value as PropertiesFile reads it back from a VALUE element.
    juce::String valueOf (const juce::XmlElement& valueElement)
    {
        if (auto* child = valueElement.getFirstChildElement())
            return child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

        return valueElement.getStringAttribute ("val");
    }

    // Builds the file's text in PropertiesFile's own layout. PropertiesFile stores every value that parses
    // as XML as a child element and so drops its header, comments and any text after the first element:
    // a My Styles document this build does not understand would not survive. Here a value becomes an
    // element only when the written file reads it back exactly; everything else stays the plain attribute.
    std::unique_ptr<juce::XmlElement> buildDocument (const juce::StringPairArray& values)
    {
        auto doc = std::make_unique<juce::XmlElement> ("PROPERTIES");

        for (int i = 0; i < values.size(); ++i)
        {
            auto* e = doc->createNewChildElement ("VALUE");
            e->setAttribute ("name", values.getAllKeys()[i]);

            if (auto element = juce::parseXML (values.getAllValues()[i]))
                e->addChildElement (element.release());
            else
                e->setAttribute ("val", values.getAllValues()[i]);
        }

        const auto reread = juce::parseXML (doc->toString());
        auto* readBack = reread != nullptr ? reread->getFirstChildElement() : nullptr;

        for (int i = 0; i < values.size(); ++i)
        {
            auto* e = doc->getChildElement (i);

            if (e->getFirstChildElement() != nullptr && (readBack == nullptr || valueOf (*readBack) != values.getAllValues()[i]))
            {
                e->deleteAllChildElements();
                e->setAttribute ("val", values.getAllValues()[i]);
            }

            readBack = readBack != nullptr ? readBack->getNextElement() : nullptr;
        }

        return doc;
    }
}

DeckSettingsStore::DeckSettingsStore (const juce::File& folder)
{
    const auto options = makeOptions (folder == juce::File() ? getDefaultFolder() : folder);

    // JUCE's file parser opens the files a document type names (an external subset, parameter
    // entities): a hand-made file could make the deck read any file, or wait forever on a pipe,
    // before it shows. This store never writes a document type; such a file is set aside unread,
    // as a broken one would be overwritten.
    const auto file = options.getDefaultFile();
    bool refused = false;

    if (file.existsAsFile() && file.loadFileAsString().containsIgnoreCase ("<!DOCTYPE"))
    {
        const auto aside = file.getSiblingFile (file.getFileName() + ".refused");
        aside.deleteFile();
        refused = file.moveFileTo (aside);
    }

    properties.setStorageParameters (options);
    userSettings = properties.getUserSettings();

    // With an absolute folder the "common" file JUCE opens as a fallback is this very file: read one copy.
    userSettings->setFallbackPropertySet (nullptr);
    fileReadable = ! refused && userSettings->isValidFile();
}

DeckSettingsStore::~DeckSettingsStore()
{
    saveIfNeeded();

    // Whatever could not be written stays unwritten: PropertiesFile must not try again on its own.
    userSettings->setNeedsToBeSaved (false);
}

juce::File DeckSettingsStore::getDefaultFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("LUMBRIX");
}

juce::PropertiesFile::Options DeckSettingsStore::makeOptions (const juce::File& folder)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "LUMBRIX";
    options.filenameSuffix = "settings";
    // PropertiesFile puts a relative folder straight under the home folder on Linux; an absolute one
    // is taken as it stands.
    options.folderName = folder.getFullPathName();
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // Every write goes through this class (see buildDocument), never through PropertiesFile's timer or
    // its destructor.
    options.millisecondsBeforeSaving = -1;
    options.doNotSave = true;
    return options;
}

juce::File DeckSettingsStore::getFile() const
{
    return userSettings->getFile();
}

juce::String DeckSettingsStore::loadAudioDeviceState() const
{
    return userSettings->getValue (Key::audioDeviceState);
}

DeckSettings DeckSettingsStore::load() const
{
    const auto& file = *userSettings;
    DeckSettings s;

    auto readBool = [&file] (const char* key, bool fallback)
    {
        return file.containsKey (key) ? parseBool (file.getValue (key)).value_or (fallback) : fallback;
    };

    s.audioDeviceState = loadAudioDeviceState();

    s.tooltipsEnabled = readBool (Key::tooltipsEnabled, s.tooltipsEnabled);
    s.alwaysOnTop = readBool (Key::alwaysOnTop, s.alwaysOnTop);
    s.myStylesXml = file.getValue (Key::myStylesXml, s.myStylesXml);

    s.chassisTheme = chassisThemeFromName (file.getValue (Key::chassisTheme, chassisThemeToName (s.chassisTheme)));

    s.randomThemeOnLaunch = readBool (Key::randomThemeOnLaunch, s.randomThemeOnLaunch);
    s.vuSkin = file.getValue (Key::vuSkin, s.vuSkin);
    s.matchSourceRate = readBool (Key::matchSourceRate, s.matchSourceRate);

    if (const auto volume = parseFiniteNumber (file.getValue (Key::volume)))
        s.volume = sanitisedVolume (*volume);

    if (file.containsKey (Key::lowerPanelsSwapped))
    {
        s.lowerPanelsSwapped = readBool (Key::lowerPanelsSwapped, s.lowerPanelsSwapped);
    }
    else
    {
        for (const auto* key : legacySwapKeys)
        {
            if (file.containsKey (key))
            {
                s.lowerPanelsSwapped = readBool (key, s.lowerPanelsSwapped);
                break;
            }
        }
    }

    s.defaultSpectrumMode = spectrumModeFromName (file.getValue (Key::defaultSpectrumMode));
    s.analysisPrimary = spectrumModeFromName (file.getValue (Key::analysisPrimary));

    // "vuReferenceDbfs" is deliberately left at its default: the knob starts at -9 dBFS on every launch.
    return s;
}

bool DeckSettingsStore::save (const DeckSettings& s, std::optional<juce::String> deviceStateXml)
{
    auto& file = *userSettings;

    file.setValue (Key::matchSourceRate, boolText (s.matchSourceRate));
    file.setValue (Key::volume, numberText (sanitisedVolume (s.volume)));
    file.setValue (Key::vuReferenceDbfs, numberText (s.vuReferenceDbfs));
    file.setValue (Key::tooltipsEnabled, boolText (s.tooltipsEnabled));
    file.setValue (Key::alwaysOnTop, boolText (s.alwaysOnTop));
    file.setValue (Key::randomThemeOnLaunch, boolText (s.randomThemeOnLaunch));
    file.setValue (Key::vuSkin, s.vuSkin);
    file.setValue (Key::myStylesXml, s.myStylesXml);
    file.setValue (Key::chassisTheme, chassisThemeToName (s.chassisTheme));
    file.setValue (Key::lowerPanelsSwapped, boolText (s.lowerPanelsSwapped));
    file.setValue (Key::defaultSpectrumMode, spectrumModeToName (s.defaultSpectrumMode));
    file.setValue (Key::analysisPrimary, spectrumModeToName (s.analysisPrimary));

    // Stored in the form it reads back in, so the same state given again is no change.
    if (deviceStateXml.has_value())
        file.setValue (Key::audioDeviceState, compactXml (*deviceStateXml));

    return saveIfNeeded();
}

bool DeckSettingsStore::saveThemeOnly (ChassisTheme theme)
{
    userSettings->setValue (Key::chassisTheme, chassisThemeToName (theme));
    return saveIfNeeded();
}

bool DeckSettingsStore::saveIfNeeded()
{
    if (userSettings->needsToBeSaved())
        lastSaveOk = writeFile();

    return lastSaveOk;
}

bool DeckSettingsStore::writeFile()
{
    const auto target = userSettings->getFile();

    // A folder where the file belongs cannot be replaced (and PropertiesFile refuses it too).
    if (target.isDirectory() || ! target.getParentDirectory().createDirectory())
        return false;

    const auto doc = buildDocument (userSettings->getAllProperties());

    // Written to a temporary file and renamed over the old one: a failed write leaves the old file whole.
    if (! doc->writeTo (target, {}))
        return false;

    userSettings->setNeedsToBeSaved (false);
    return true;
}
