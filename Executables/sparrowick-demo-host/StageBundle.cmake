# Stages the host bundle over the two programs (cmake -DAPP=<Sparrowick.app> -DRSKILL=<program>
# -DDEMO_HOST=<program> -P StageBundle.cmake):
#
#     Sparrowick.app/Info.json                        the host: its identifier and its executable
#     Sparrowick.app/Sparrowick.rskill/Contents/MacOS/sparrowick-rskill, sparrowick-demo-host
#     .../MacOS/sparrowick-rskill.resources/          the skill bundle: Info.json, manifest.json
#     Sparrowick.app/Sparrowick.rskill/Contents/Resources/   the rule files the manifest names
#
# The manifest is the server's template, printed by the unstaged program, with the placeholders filled in.
set(host_identifier "com.dravix.sparrowick.demo")
set(skill_identifier "com.dravix.sparrowick.demo.rskill")
set(skill_version "1.0.0")

set(package ${APP}/Sparrowick.rskill)
set(macos ${package}/Contents/MacOS)
set(resources ${macos}/sparrowick-rskill.resources)

file(REMOVE_RECURSE ${APP})
file(MAKE_DIRECTORY ${resources} ${package}/Contents/Resources)
file(COPY ${RSKILL} ${DEMO_HOST} DESTINATION ${macos})

file(WRITE ${APP}/Info.json "{
  \"CFBundleIdentifier\": \"${host_identifier}\",
  \"CFBundleName\": \"Sparrowick\",
  \"CFBundleExecutable\": \"Sparrowick.rskill/Contents/MacOS/sparrowick-demo-host\"
}
")
file(WRITE ${resources}/Info.json "{
  \"CFBundleIdentifier\": \"${skill_identifier}\",
  \"SPWRSkillHostBundleIdentifier\": \"${host_identifier}\"
}
")

function(run_program output)
    execute_process(COMMAND ${RSKILL} ${ARGN} OUTPUT_VARIABLE text ERROR_VARIABLE error RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "sparrowick-rskill ${ARGN} failed (${status}): ${error}")
    endif()
    set(${output} "${text}" PARENT_SCOPE)
endfunction()

run_program(manifest manifest template)
string(REPLACE "SPW_RSKILL_HOST_BUNDLE_IDENTIFIER" "${host_identifier}" manifest "${manifest}")
string(REPLACE "SPW_RSKILL_BUNDLE_IDENTIFIER" "${skill_identifier}" manifest "${manifest}")
string(REPLACE "SPW_RSKILL_VERSION" "${skill_version}" manifest "${manifest}")
file(WRITE ${resources}/manifest.json "${manifest}")

string(JSON shared GET "${manifest}" sharedSkill)
run_program(rules skill render basics)
file(WRITE ${package}/${shared} "${rules}")
string(JSON count LENGTH "${manifest}" skills)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
    string(JSON name GET "${manifest}" skills ${index} name)
    string(JSON path GET "${manifest}" skills ${index} path)
    run_program(rules skill render ${name})
    file(WRITE ${package}/${path} "${rules}")
endforeach()
