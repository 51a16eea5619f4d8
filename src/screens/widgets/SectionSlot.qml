import QtQuick

// One row of a SectionedListView, which a part of its page fills: its kind (header, row,
// empty or footer), its section, its place in its section's list (-1 for the others) and
// that list's roles.
Item {
    required property string kind
    required property int sectionIndex
    required property int sectionRow
    required property var model
}
