# Builds the shipped report templates into the template folder:
#   cmake -DBATCH=tessary-batch -DSOURCE=resources/reports -DOUTPUT=<build>/Template -P BuildReportTemplates.cmake
# Each NAME.dgp.in (UTF-8) becomes NAME.dgp in the system code page (CP949), and NAME.png is the
# template's first page drawn by tessary-batch over the sample members (sample-members.csv,
# converted into a data file first). tessary-batch runs with settings and documents of its own,
# so building touches nothing of the user's.
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${OUTPUT})
set(work ${OUTPUT}/.build)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/home)
set(env ${CMAKE_COMMAND} -E env HOME=${work}/home XDG_CONFIG_HOME=${work}/home TESSARY_DOCUMENTS=${work}/home
  QT_QPA_PLATFORM=offscreen)
execute_process(COMMAND ${env} ${BATCH} --convert ${SOURCE}/sample-members.csv ${work}/sample.mdb
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot convert the sample members: ${err}")
endif()
file(GLOB templates ${SOURCE}/*.dgp.in)
foreach(t IN LISTS templates)
  get_filename_component(name ${t} NAME_WE)
  execute_process(COMMAND iconv -f UTF-8 -t CP949 ${t} OUTPUT_FILE ${OUTPUT}/${name}.dgp RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot convert ${t} into CP949")
  endif()
  file(MAKE_DIRECTORY ${work}/${name})
  execute_process(COMMAND ${env} ${BATCH} --report ${OUTPUT}/${name}.dgp --data ${work}/sample.mdb
    -o ${work}/${name} --png --dpi 36 --first-page-only RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot draw ${name}: ${err}")
  endif()
  file(RENAME ${work}/${name}/page-0001.png ${OUTPUT}/${name}.png)
endforeach()
file(REMOVE_RECURSE ${work})
