# Puts "#!/usr/bin/env node" before a node script made by emscripten and makes
# it executable, once.
file(READ ${SCRIPT} text)
string(FIND "${text}" "#!" at)
if(NOT at EQUAL 0)
  file(WRITE ${SCRIPT} "#!/usr/bin/env node\n${text}")
endif()
file(CHMOD ${SCRIPT} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
