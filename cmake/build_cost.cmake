# What keeps a build from a clean tree short on a machine of two cores.
#
# The headers nearly every file of a target includes are precompiled once per target, where
# no compiler cache is at work (as on a fresh clone): a cache saves more, and cannot keep
# what is compiled against precompiled headers without settings of its own. A variant built
# with sanitizer flags compiles the same sources as the plain one again, and nobody edits
# against it: its sources go into unity batches, so each batch parses the headers once. The
# plain targets stay one object per file for quick rebuilds while editing.

# The engine's headers: the standard library and Qt Core only (the engine never sees Widgets).
set(KV_CORE_PCH <algorithm> <atomic> <cstdint> <functional> <memory> <string> <string_view> <vector>
    <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QList> <QObject> <QString>
    <QStringList>)
# The windows' headers on top.
set(KV_UI_PCH ${KV_CORE_PCH} <QApplication> <QCheckBox> <QDialog> <QDialogButtonBox> <QGridLayout>
    <QGroupBox> <QHBoxLayout> <QHeaderView> <QIcon> <QLabel> <QLineEdit> <QPointer> <QPushButton>
    <QTimer> <QVBoxLayout> <QWidget>)

# kv_lighten_build(target [VARIANT] HEADERS header... | REUSE_FROM other): precompiles the
# headers for target, or takes the precompiled headers of other (built with the same flags);
# a VARIANT compiles in unity batches.
function(kv_lighten_build target)
  cmake_parse_arguments(arg "VARIANT" "REUSE_FROM" "HEADERS" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
    if(arg_REUSE_FROM)
      target_precompile_headers(${target} REUSE_FROM ${arg_REUSE_FROM})
    else()
      target_precompile_headers(${target} PRIVATE ${arg_HEADERS})
    endif()
  endif()
  if(arg_VARIANT)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
  endif()
endfunction()
