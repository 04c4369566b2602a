// Perfador: the route preparation utility. The settings file lives beside the program.
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "route_utility/main_window.h"
#include "route_utility/settings_file.h"
#include "route_utility/ui_services.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Perfador"));
    // The stock dialogs and buttons speak Russian like the rest of the window.
    install_russian_translations();

    const std::string program_folder = QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString();
    const SettingsLocation location = settings_location(program_folder);
    SettingsPaths paths;
    paths.write = location.path;
    paths.fallback = location.fallback;
    // A program folder that is not writable may still hold the settings shipped with it.
    const std::string own = program_folder + "/" + settings_file_name;
    paths.read = location.fallback && !QFileInfo::exists(QString::fromStdString(location.path)) ? own : location.path;

    const std::string settings_folder = location.path.substr(0, location.path.rfind('/'));
    paths.database_folder = settings_folder;
    paths.program_folder = program_folder;
    paths.starter_folder = program_folder + "/nv_starter";

    DesktopServices services;
    MainWindow window(services, paths);
    window.show();
    return QApplication::exec();
}
