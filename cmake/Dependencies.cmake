# Every library the project calls, found once.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(pugixml REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(LibArchive REQUIRED)
find_package(ZLIB REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
pkg_check_modules(libplist REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(libsystemd REQUIRED IMPORTED_TARGET libsystemd)
pkg_check_modules(libacl REQUIRED IMPORTED_TARGET libacl)
pkg_check_modules(xcb REQUIRED IMPORTED_TARGET xcb xcb-keysyms)
pkg_check_modules(xkbcommon REQUIRED IMPORTED_TARGET xkbcommon xkbcommon-x11)
pkg_check_modules(xcbtest REQUIRED IMPORTED_TARGET xcb-xtest)
pkg_check_modules(xcbres REQUIRED IMPORTED_TARGET xcb-res)
pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(fuse3 REQUIRED IMPORTED_TARGET fuse3)

option(PORVALIS_BUILD_UI "Build the Qt modules (KestrinUI, Porvalis)" ON)
if(PORVALIS_BUILD_UI)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Qml Quick QuickTest DBus Widgets Test)
  qt_standard_project_setup()
endif()

# qmlcachegen turns each QML file into C++ (ahead-of-time compiled bindings); under the sanitizers
# those generated files take about as long to compile as our own. The sanitizer build asks for byte
# code only: the same QML runs, through Qt's interpreter, and the C++ it skips is Qt's, not ours.
option(PORVALIS_QML_BYTECODE_ONLY "Compile QML files to byte code only, without C++" OFF)
