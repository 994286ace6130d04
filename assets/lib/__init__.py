"""Shared helpers of the asset pipeline: palette, SVG drawing, characters, scene files,
particle files and sounds. Screen modules under assets/screens/ import from here."""
