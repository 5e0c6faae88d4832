; The trivial DOS program the start-up times are measured against: it ends at once.
org 100h
        mov ax, 4c00h
        int 21h
