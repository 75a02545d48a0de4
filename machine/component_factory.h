#pragma once

#include "machine/axes_component.h"
#include "machine/interface_component.h"
#include "machine/mcode_component.h"
#include "machine/pendant_component.h"
#include "machine/spindle_component.h"
#include "machine/tool_changer_component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ruvize {

// The six slots of the machine, in the order of the stored selection and the Configure dialog.
enum class ComponentSlot { Interface, Axes, Spindle, Pendant, ToolChanger, MCodes };
inline constexpr int kComponentSlotCount = 6;

// The choices of one kind: names in list order, each with the function that creates it.
template <typename Kind> class ComponentChoices {
public:
    using Creator = std::function<std::unique_ptr<Kind>(MachineContext &)>;

    // A later registration under the same name replaces the earlier one.
    void add(const std::string &name, Creator creator);
    // None when the name matches no choice exactly (case-sensitive, blanks count).
    std::unique_ptr<Kind> create(const std::string &name, MachineContext &context) const;
    std::vector<std::string> names() const;

private:
    struct Choice {
        std::string name;
        Creator creator;
    };
    std::vector<Choice> choices_;
};

// Turns choice names into components. `standard()` knows every implementation built into the
// program; tests may assemble their own.
class ComponentFactory {
public:
    // The built-in choices. Each hardware component adds itself with one line in
    // machine/builtin_components.cpp (a table rather than static registrars, since those would be
    // dropped by the linker from the static system library).
    static const ComponentFactory &standard();

    // A factory with only the "None" choices and the standard pendant and M codes.
    ComponentFactory();

    ComponentChoices<InterfaceComponent> interfaces;
    ComponentChoices<AxesComponent> axes;
    ComponentChoices<SpindleComponent> spindles;
    ComponentChoices<PendantComponent> pendants;
    ComponentChoices<ToolChangerComponent> toolChangers;
    ComponentChoices<MCodeComponent> mCodes;

    // The names offered for a slot, in list order ("None" first).
    std::vector<std::string> choiceNames(ComponentSlot slot) const;
};

inline constexpr const char *kNoComponent = "None";

template <typename Kind> void ComponentChoices<Kind>::add(const std::string &name, Creator creator)
{
    for (Choice &choice : choices_) {
        if (choice.name == name) {
            choice.creator = std::move(creator);
            return;
        }
    }
    choices_.push_back({name, std::move(creator)});
}

template <typename Kind>
std::unique_ptr<Kind> ComponentChoices<Kind>::create(const std::string &name,
                                                     MachineContext &context) const
{
    for (const Choice &choice : choices_) {
        if (choice.name == name)
            return choice.creator(context);
    }
    return nullptr;
}

template <typename Kind> std::vector<std::string> ComponentChoices<Kind>::names() const
{
    std::vector<std::string> result;
    for (const Choice &choice : choices_)
        result.push_back(choice.name);
    return result;
}

// Registration helper: factory.axes.add("RX20 Axes", creatorOf<Rx20Axes, AxesComponent>()).
template <typename Implementation, typename Kind>
typename ComponentChoices<Kind>::Creator creatorOf()
{
    return [](MachineContext &context) -> std::unique_ptr<Kind> {
        return std::make_unique<Implementation>(context);
    };
}

} // namespace ruvize
