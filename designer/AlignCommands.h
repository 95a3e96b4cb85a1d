#pragma once
// The layout commands of the design menu and the format bar on the
// multi-selection: align an edge to the reference part, take the reference's
// width, height or both, and spread the parts evenly across or down. Each run
// records its changes as one undo group.

class CFormDoc;

namespace AlignCommands {

enum AlignCode : int {
    kAlignLeft = 0,
    kAlignTop = 1,
    kAlignRight = 2,
    kAlignBottom = 3,
    kSameWidth = 4,
    kSameHeight = 5,
    kSameSize = 6,
    kSpaceAcross = 7,
    kSpaceDown = 8,
};

// Parts the commands need selected: two for an edge or a size, three for spacing.
inline constexpr int kMinPartsToAlign = 2;
inline constexpr int kMinPartsToSpace = 3;

// The code of a command id, -1 for any other id.
int CodeOfCommand(int id);
// Whether the selection is large enough for the code (the caller checks the mode).
bool IsEnabled(const CFormDoc& doc, int nCode);

// The worker of all nine commands; nothing happens when the selection is too
// small. The reference part is the template's current object.
void OnAlignCommand(CFormDoc& doc, int nCode);

} // namespace AlignCommands
