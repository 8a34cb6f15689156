# Layering checks, run as a test: cmake -DSOURCE_DIR=<source root> -P CheckLayers.cmake
#   1. Model code (outside ui/ folders and the programs) never includes QtWidgets.
#   2. No source includes a header of a folder its layer may not see (the table below).
# Static libraries link without complaint when a lower one calls into a higher one, so the
# #include lines are what keeps the layers honest.
cmake_minimum_required(VERSION 3.25)

# ---------------------------------------------------------------------------------------------
# 1. QtWidgets
set(bad)
foreach(sub objects designer files catalog data print barcode image app)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${sub}/*.h ${SOURCE_DIR}/${sub}/*.cpp)
  foreach(f IN LISTS files)
    if(f MATCHES "/ui/" OR f MATCHES "/app/main.cpp$")
      continue()
    endif()
    file(STRINGS ${f} lines REGEX "#include[ \t]*<(QtWidgets/|Q(Widget|Dialog|MainWindow|MessageBox|Application|AbstractScrollArea|Action)[>.])")
    if(lines)
      list(APPEND bad "${f}: ${lines}")
    endif()
  endforeach()
endforeach()
if(bad)
  string(REPLACE ";" "\n" msg "${bad}")
  message(FATAL_ERROR "Model code includes QtWidgets:\n${msg}")
endif()

# ---------------------------------------------------------------------------------------------
# 2. Forbidden folder edges
#
# TESSARY_FORBIDDEN_EDGES holds pairs "from-folder;forbidden-folder", read two at a time: no
# .h/.cpp directly in from-folder (its subfolders are folders of their own, e.g. app/ui) may
# #include a header under forbidden-folder/. Folders are relative to the source root.
#   list(APPEND TESSARY_FORBIDDEN_EDGES objects designer)   # one edge
#   tessary_forbid_all_but(objects app barcode image objects)  # every folder but these
# TESSARY_LAYER_EXEMPT names files (relative to the root) that are not checked yet.
set(TESSARY_FORBIDDEN_EDGES)
set(TESSARY_LAYER_EXEMPT app/main.cpp app/batch_main.cpp)
# TESSARY_LAYER_SHARED names headers (relative to the root) every layer may include: leaves that
# hold names and constants only, include nothing of the project and build into no library.
set(TESSARY_LAYER_SHARED data/MemberColumns.h)

# The project's top-level folders (those with a CMakeLists.txt, the tests and benchmarks too).
file(GLOB _entries LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(_project_folders)
foreach(e IN LISTS _entries)
  if(IS_DIRECTORY ${SOURCE_DIR}/${e} AND EXISTS ${SOURCE_DIR}/${e}/CMakeLists.txt)
    list(APPEND _project_folders ${e})
  endif()
endforeach()

# Forbids from every project folder except the allowed ones (and their subfolders).
function(tessary_forbid_all_but from)
  set(_edges ${TESSARY_FORBIDDEN_EDGES})
  foreach(folder IN LISTS _project_folders)
    if(NOT folder IN_LIST ARGN)
      list(APPEND _edges ${from} ${folder})
    endif()
  endforeach()
  set(TESSARY_FORBIDDEN_EDGES ${_edges} PARENT_SCOPE)
endfunction()

# The ground helpers (tessary_base) see nothing of the project but themselves.
tessary_forbid_all_but(base base)
# The symbols (tessary_barcode) and the picture layer (tessary_image) see only base.
tessary_forbid_all_but(barcode base barcode)
tessary_forbid_all_but(image base image)
# The readers of foreign data files (tessary_foreign) see only base.
tessary_forbid_all_but(foreign base foreign)
# The picture editor's operations (tessary_imageedit) and its window see the picture layer and
# base only; the picture layer never sees them, nor the operations the window.
list(APPEND TESSARY_FORBIDDEN_EDGES image image/edit  image image/ui  image/edit image/ui)
tessary_forbid_all_but(image/edit base image)
tessary_forbid_all_but(image/ui base image)

# The layers of the document: base <- page <- objects <- designer <- files <- print <- data
# (which also sees foreign) <- catalog <- app. The sheet model stands beside the page layer; objects see their owner
# only through objects/MCObjectOwner.h, never the designer.
tessary_forbid_all_but(page base page)
tessary_forbid_all_but(sheet base image sheet)
tessary_forbid_all_but(objects base image page sheet barcode objects)
tessary_forbid_all_but(objects/ui base image page sheet barcode objects)
tessary_forbid_all_but(designer base image page sheet objects designer)
tessary_forbid_all_but(designer/ui base image page sheet objects designer)
tessary_forbid_all_but(files base image page sheet objects designer files)
tessary_forbid_all_but(print base image page sheet objects designer files print)
tessary_forbid_all_but(print/ui base image page sheet objects designer files print)
# The data module prints member tables through the print engine's record navigation.
tessary_forbid_all_but(data base foreign image page sheet barcode objects designer files print data)
tessary_forbid_all_but(data/ui base foreign image page sheet barcode objects designer files print data)
list(APPEND TESSARY_FORBIDDEN_EDGES
  objects designer/ui  objects/ui designer/ui  data print/ui)
# The catalog hands sheets over through sheet/ (TSheetHolder), not to the designer; only its
# windows reach the design surface.
tessary_forbid_all_but(catalog base foreign image page sheet barcode objects print data catalog)
list(APPEND TESSARY_FORBIDDEN_EDGES catalog designer  catalog files)
# Nothing below the programs and the main window (app, app/ui) sees them.
foreach(_folder base foreign barcode image image/edit image/ui page sheet objects objects/ui designer designer/ui files print print/ui
    data data/ui catalog catalog/ui)
  list(APPEND TESSARY_FORBIDDEN_EDGES ${_folder} app/ui)
endforeach()

set(bad)
list(LENGTH TESSARY_FORBIDDEN_EDGES _count)
if(_count GREATER 0)
  math(EXPR _last "${_count} - 1")
  foreach(i RANGE 0 ${_last} 2)
    math(EXPR j "${i} + 1")
    list(GET TESSARY_FORBIDDEN_EDGES ${i} from)
    list(GET TESSARY_FORBIDDEN_EDGES ${j} to)
    file(GLOB files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${from}/*.h ${SOURCE_DIR}/${from}/*.cpp)
    foreach(f IN LISTS files)
      if(f IN_LIST TESSARY_LAYER_EXEMPT)
        continue()
      endif()
      file(STRINGS ${SOURCE_DIR}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${to}/")
      foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        set(_shared FALSE)
        foreach(h IN LISTS TESSARY_LAYER_SHARED)
          if(line MATCHES "[\"<]${h}[\">]")
            set(_shared TRUE)
          endif()
        endforeach()
        if(NOT _shared)
          list(APPEND bad "${f} (${from} -> ${to}): ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endif()
if(bad)
  string(REPLACE ";" "\n" msg "${bad}")
  message(FATAL_ERROR "Includes across a forbidden folder edge:\n${msg}")
endif()
message(STATUS "layering ok")
