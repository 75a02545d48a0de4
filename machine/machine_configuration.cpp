/*
 * Turns the stored selection text into six live components, and a selection back into text. The
 * text is split into names, each name goes to the factory, and the products replace the old
 * components together before the interface is attached to the other five. The slots are empty
 * until the first assemble, and the drive operations and accessors dereference them without a
 * test, so assemble has to come first.
 */
#include "machine/machine_configuration.h"

#include "settings/settings.h"

#include <array>
#include <cstdio>

namespace ruvize {
namespace {

constexpr const char *kSection = "MachineConfiguration";
constexpr const char *kKey = "Current";
constexpr const char *kDefaultSelection = "None,None,None,None,None,None";

template <typename Kind>
std::unique_ptr<Kind> createOrNone(const ComponentChoices<Kind> &choices, std::string &name,
                                   MachineContext &context)
{
    // An unknown name is overwritten in the caller's array as well, so installed() later reports
    // "None" for that slot rather than the name that was asked for.
    if (auto component = choices.create(name, context))
        return component;
    name = kNoComponent;
    return choices.create(name, context);
}

} // namespace

std::string readStoredSelectionText(const Settings &settings)
{
    return settings.readSettingText(kSection, kKey, kDefaultSelection);
}

ComponentSelection readStoredSelection(const Settings &settings)
{
    return splitSelection(readStoredSelectionText(settings));
}

ComponentSelection splitSelection(const std::string &text)
{
    ComponentSelection selection;
    std::size_t start = 0;
    for (std::string &piece : selection) {
        // After the last piece start is one past the end. "A,B" has size 3, so start becomes 4 and
        // the other four names stay empty; "A," gives start 2, equal to the size, which is still a
        // valid substr position and yields an empty second piece.
        if (start > text.size())
            break;
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        piece = text.substr(start, end - start);
        start = end + 1;
    }
    return selection;
}

std::string joinSelection(const ComponentSelection &s)
{
    return s[0] + "," + s[1] + "," + s[2] + "," + s[3] + "," + s[4] + "," + s[5];
}

void storeSelection(const Settings &settings, const ComponentSelection &selection)
{
    settings.writeSettingText(kSection, kKey, joinSelection(selection));
}

MachineConfiguration::~MachineConfiguration()
{
    release();
}

void MachineConfiguration::release()
{
    // The others may hold the interface, so it goes last.
    mCodes_.reset();
    toolChanger_.reset();
    pendant_.reset();
    spindle_.reset();
    axes_.reset();
    interface_.reset();
}

void MachineConfiguration::resetDrives()
{
    axes_->Stop();
    // The counters are cleared only after the axes have been told to stop, so that motion does not
    // go on counting from the new zero.
    axes_->ClearCounters();
    spindle_->Stop();
    toolChanger_->Stop();
}

void MachineConfiguration::stopDrives()
{
    axes_->Stop();
    spindle_->Stop();
    toolChanger_->Stop();
}

void MachineConfiguration::assemble(const ComponentSelection &selection,
                                    const ComponentFactory &factory, MachineContext &context)
{
    ComponentSelection names = selection;
    // All six are made before the old ones are released, so an exception from the factory leaves
    // the installed machine as it was. For a moment both sets exist, and a constructor that
    // reaches for context.drives still meets the old components, or empty slots the first time.
    auto newInterface = createOrNone(factory.interfaces, names[0], context);
    auto newAxes = createOrNone(factory.axes, names[1], context);
    auto newSpindle = createOrNone(factory.spindles, names[2], context);
    auto newPendant = createOrNone(factory.pendants, names[3], context);
    auto newToolChanger = createOrNone(factory.toolChangers, names[4], context);
    auto newMCodes = createOrNone(factory.mCodes, names[5], context);

    release();
    interface_ = std::move(newInterface);
    axes_ = std::move(newAxes);
    spindle_ = std::move(newSpindle);
    pendant_ = std::move(newPendant);
    toolChanger_ = std::move(newToolChanger);
    mCodes_ = std::move(newMCodes);
    installed_ = names;

    // Attaching waits until every slot is filled, because a component may reach another through
    // the drives while it is given its board.
    axes_->AttachInterface(interface_.get());
    spindle_->AttachInterface(interface_.get());
    pendant_->AttachInterface(interface_.get());
    toolChanger_->AttachInterface(interface_.get());
    mCodes_->AttachInterface(interface_.get());
}

} // namespace ruvize
