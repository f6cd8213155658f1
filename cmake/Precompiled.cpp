// Makes the libraries' precompiled header (halbrook_pch in cmake/Halbrook.cmake).
