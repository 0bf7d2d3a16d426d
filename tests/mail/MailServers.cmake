# The mail servers for the e-mail tests and bench/mail: real Dovecot and Postfix on loopback
# (MailServers), and a relay that records what a client sends (ConnectionRecorder).
if(NOT TARGET vvi_test_mail_servers)
  add_library(vvi_test_mail_servers STATIC
    "${CMAKE_CURRENT_LIST_DIR}/ConnectionRecorder.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ConnectionRecorder.h"
    "${CMAKE_CURRENT_LIST_DIR}/MailServers.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/MailServers.h"
  )
  target_include_directories(vvi_test_mail_servers PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
  target_link_libraries(vvi_test_mail_servers PUBLIC vvi_mail_core Qt6::Core)
  vvi_target_settings(vvi_test_mail_servers)
endif()
