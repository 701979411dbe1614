import QtQuick

// Keeps its content at most 640 wide, at the top centre of the space.
Item {
    id: root

    default property alias content: box.data
    property real maximumWidth: 640
    readonly property alias contentItem: box

    implicitWidth: Math.min(maximumWidth, box.childrenRect.width)
    implicitHeight: box.childrenRect.height

    Item {
        id: box
        objectName: "contentBox"
        width: Math.min(root.width, root.maximumWidth)
        height: root.height
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
    }
}
