#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A fake `xdg-mime` first on PATH for the lifetime of this object: "query default
// x-scheme-handler/<scheme>" names a handler for the given schemes and nothing for the others,
// as on a desktop where only those applications are installed.
class FakeMimeTool
{
public:
    explicit FakeMimeTool(const QStringList &handledSchemes)
    {
        _oldPath = qgetenv("PATH");
        const QString tool = QDir(_dir.path()).filePath(QStringLiteral("xdg-mime"));
        QFile file(tool);
        if (!file.open(QIODevice::WriteOnly))
            return;
        QByteArray script = "#!/bin/sh\nscheme=${3#x-scheme-handler/}\ncase \"$scheme\" in\n";
        for (const QString &scheme : handledSchemes)
            script += "  " + scheme.toUtf8() + ") echo " + scheme.toUtf8() + "-client.desktop ;;\n";
        script += "esac\nexit 0\n";
        file.write(script);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", _dir.path().toUtf8() + ':' + _oldPath);
    }
    ~FakeMimeTool() { qputenv("PATH", _oldPath); }
    FakeMimeTool(const FakeMimeTool &) = delete;
    FakeMimeTool &operator=(const FakeMimeTool &) = delete;

private:
    QTemporaryDir _dir;
    QByteArray _oldPath;
};
