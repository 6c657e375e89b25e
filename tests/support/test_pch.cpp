// The translation unit the shared precompiled test header is built with; it has no code.
