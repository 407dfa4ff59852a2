#pragma once

// Why the system refused to write a file, in the groups the user is told apart.
enum class WriteRefusal { diskFull, readOnlyDisk, notAllowed, other };

// `error` is the errno of the failed write.
WriteRefusal writeRefusalOf(int error);
