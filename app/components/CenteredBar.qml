import QtQuick

// A title bar at most 640 wide, centred; as high as the bar itself wants.
ContentWidth {
    implicitHeight: contentItem.childrenRect.height
}
