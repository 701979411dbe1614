/*
 * Builds a small notice window from QML held in a string that imports only Qt Quick, so it does
 * not depend on the client's own module loading. The bilingual text goes in from C++ as a
 * property, and the event loop runs here until the window closes.
 */
#include "busy_notice.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

QString BusyNotice::text()
{
    return QStringLiteral("ORVIK VPN is already running but does not answer. Close it (or end it in the task "
                          "manager), then start it again.\n\n"
                          "ORVIK VPN ဖွင့်ထားပြီး ဖြစ်သော်လည်း တုံ့ပြန်မှု မရှိပါ။ ၎င်းကို ပိတ်ပြီး (သို့မဟုတ် task "
                          "manager တွင် ရပ်ပြီး) ထပ်မံ ဖွင့်ပါ။");
}

int BusyNotice::exec()
{
    QQmlApplicationEngine engine;
    // Has to come before loadData: `message` is a required property, and without a value for it
    // the window would not be created.
    engine.setInitialProperties({{QStringLiteral("message"), text()}});
    engine.loadData(R"QML(
import QtQuick
import QtQuick.Window

Window {
    id: notice
    objectName: "busyNotice"
    required property string message
    width: 440
    height: body.implicitHeight + 96
    minimumWidth: 320
    visible: true
    title: "ORVIK VPN"
    color: "#101522"

    Text {
        id: body
        x: 24
        y: 20
        width: notice.width - 48
        text: notice.message
        color: "#f2f4f8"
        font.pixelSize: 14
        wrapMode: Text.Wrap
    }
    Rectangle {
        id: ok
        objectName: "busyNoticeOk"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: 96
        height: 36
        radius: 18
        color: okArea.pressed ? "#3d7bff" : "#5b8cff"
        border.width: ok.activeFocus ? 2 : 0
        border.color: "#f2f4f8"
        focus: true
        Accessible.role: Accessible.Button
        Accessible.name: "OK"
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                    || event.key === Qt.Key_Escape)
                notice.close()
        }
        Text { anchors.centerIn: parent; text: "OK"; color: "white"; font.pixelSize: 14; font.bold: true }
        MouseArea { id: okArea; anchors.fill: parent; onClicked: notice.close() }
    }
}
)QML");
    // With no window there is nothing the user could close to end the loop below, so waiting would
    // never finish.
    if (engine.rootObjects().isEmpty())
        return 1;
    // Ends when the notice closes, because Qt by default quits with its last window. The loop's
    // own result is dropped, as a normal quit gives 0.
    QGuiApplication::exec();
    return 1;
}
