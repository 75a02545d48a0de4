#pragma once

#include "machine/pendant_component.h"

namespace ruvize {

// The pendant wired to the Standard DC board: four buttons on input port 0x345 (bits 0-3) and
// a fifth on bit 6 of port 0x354, read as they are.
class StandardPendant final : public PendantComponent {
public:
    using PendantComponent::PendantComponent;
    int ReadButtons() override;
    void AttachInterface(InterfaceComponent *board) override { board_ = board; }

private:
    InterfaceComponent *board_ = nullptr;
};

} // namespace ruvize
