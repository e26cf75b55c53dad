/*
 * Keeps a list of styles and activeIndex in step. The four editing methods that return an Outcome
 * check first and change nothing when they refuse. Saving makes the stored style active, updating
 * and renaming work on the active one, and deleting leaves none active.
 */
#include "deck/MyStyles.h"

void MyStyles::replace (std::vector<MyStyle> newStyles, int newActiveIndex)
{
    if (newStyles.size() > (size_t) maxStyles)
        newStyles.resize ((size_t) maxStyles);

    styles = std::move (newStyles);
    // Checked after the list is cut and moved in: given 70 styles, 64 are kept and an index of 65
    // becomes -1.
    activeIndex = isValidIndex (newActiveIndex) ? newActiveIndex : -1;
}

juce::String MyStyles::proposeName() const
{
    // The loop must end, since k styles can block at most k numbers.
    for (int n = 1;; ++n)
    {
        const auto candidate = "My Style " + juce::String (n);
        const auto taken = std::any_of (styles.begin(), styles.end(),
                                        [&candidate] (const MyStyle& s) { return s.name == candidate; });

        if (! taken)
            return candidate;
    }
}

bool MyStyles::activate (int index)
{
    if (! isValidIndex (index))
        return false;

    activeIndex = index;
    return true;
}

MyStyles::Outcome MyStyles::saveAs (const juce::String& name, const MyStyle& captured)
{
    const auto trimmed = name.trim();

    if (trimmed.isEmpty())
        return Outcome::emptyName;

    auto style = captured;
    style.name = trimmed;

    for (size_t i = 0; i < styles.size(); ++i)
    {
        if (styles[i].name == trimmed)
        {
            styles[i] = style;
            activeIndex = (int) i;
            return Outcome::done;
        }
    }

    if (size() >= maxStyles)
        return Outcome::listFull;

    styles.push_back (style);
    activeIndex = size() - 1;
    return Outcome::done;
}

MyStyles::Outcome MyStyles::updateActive (const MyStyle& captured)
{
    if (! hasActiveStyle())
        return Outcome::noActiveStyle;

    auto& style = styles[(size_t) activeIndex];
    // The assignment below copies the captured name too, so the old one is set aside first.
    const auto keptName = style.name;
    style = captured;
    style.name = keptName;
    return Outcome::done;
}

MyStyles::Outcome MyStyles::renameActive (const juce::String& name)
{
    if (! hasActiveStyle())
        return Outcome::noActiveStyle;

    const auto trimmed = name.trim();

    if (trimmed.isEmpty())
        return Outcome::emptyName;

    for (int i = 0; i < size(); ++i)
        if (i != activeIndex && styles[(size_t) i].name == trimmed)
            return Outcome::nameTaken;

    styles[(size_t) activeIndex].name = trimmed;
    return Outcome::done;
}

MyStyles::Outcome MyStyles::deleteActive()
{
    if (! hasActiveStyle())
        return Outcome::noActiveStyle;

    styles.erase (styles.begin() + activeIndex);
    // Later styles have moved down one place, so the old index would now mean the next style.
    activeIndex = -1;
    return Outcome::done;
}
