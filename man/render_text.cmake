# cmake -DGROFF=... -DPAGE=orvalen.1 -DTEXT=orvalen.txt -P render_text.cmake
# The man page as plain text, for a platform without man: no overstrikes, CRLF lines.
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou ${PAGE}
  OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT} "${text}")
