import QtQml

// A focus owned by a caller and shared with a view: the view sets `focused` to move focus and the
// caller binds its own item's focus to it (and writes it back when that focus changes).
QtObject {
    property bool focused: false
}
