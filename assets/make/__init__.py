"""Shared code of the content generators (templates.py) and the one JSON layout (compact.py);
`python3 assets/make` (scripts/make-content) runs every generator."""
