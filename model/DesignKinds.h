#pragma once
// The thirteen kinds of template parts: their stored type codes and class
// names, the prefixes of their generated names, and the factory that makes a
// part of a kind. A kind is made (and read from a template file) once its
// class exists; until then a file holding it is refused.

#include <array>
#include <cstdint>
#include <memory>

class CArchive;
class CDesignObject;

enum DesignKind : std::uint16_t {
    kKindLabel = 0,
    kKindEdit = 1,
    kKindDropdown = 2,
    kKindDate = 3,
    kKindCurrency = 4,
    kKindBarCode = 5,
    kKindImage = 6,
    kKindRect = 7,
    kKindLine = 8,
    kKindSeal = 9,
    kKindPassword = 10,
    kKindSerialEdit = 11,
    kKindCheckBox = 12,
};
inline constexpr int kDesignKindCount = 13;

// Every part class is stored with this schema.
inline constexpr std::uint16_t kDesignSchema = 1;

struct DesignKindInfo {
    const char* className;
    const char* namePrefix;
    // The template's record tables keep the part's value, so deleting it
    // loses printed records and is asked first.
    bool keepsRecordColumns;
};

// Indexed by type code.
inline constexpr std::array<DesignKindInfo, kDesignKindCount> kDesignKinds{{
    {"CDesignLabel", "Label", false},
    {"CDesignEdit", "Edit", true},
    {"CDesignDropdown", "Dropdown", true},
    {"CDesignDate", "Date", true},
    {"CDesignCurrency", "Currency", true},
    {"CDesignBarCode", "BarCode", true},
    {"CDesignImage", "Image", false},
    {"CDesignRect", "Rect", false},
    {"CDesignLine", "Line", false},
    {"CDesignSeal", "Seal", false},
    {"CDesignPassword", "Password", true},
    {"CDesignSerialEdit", "SEdit", true},
    {"CDesignCheckBox", "Check", true},
}};

// True for a type code of one of the thirteen kinds.
constexpr bool IsDesignKind(int typeCode) { return typeCode >= 0 && typeCode < kDesignKindCount; }

// Lets the archive read the part classes that exist.
void RegisterDesignClasses(CArchive& ar);

// A new part of the kind with the defaults of its default constructor; null
// for a kind whose class does not exist yet or an unknown code.
std::unique_ptr<CDesignObject> CreateDesignObject(int typeCode);
