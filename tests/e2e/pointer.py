#!/usr/bin/python3
"""Prints the pointer's current shape as the X server shows it: width, height and hot spot.

Usage: pointer.py

The arrow has its hot spot at its tip, near the top left corner; the crosshair in its middle.
"""
from Xlib import display

screen = display.Display()
screen.xfixes_query_version()
image = screen.xfixes_get_cursor_image(screen.screen().root)
print(image.width, image.height, image.xhot, image.yhot)
