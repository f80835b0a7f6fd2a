; Script-Fu procedures of the image module, called by GIMP's batch mode.
;
; (Ovax-Imgcreate base type listfile resolution)
;   Loads the per-layer plots "<base>(Layer<i>).<type>" into one image, one
;   layer each, named from the list file (which sets `layers`), the plots'
;   white made transparent, and saves it as the layered image "<base>.psd".
;   PostScript plots are read at the resolution (pixels per inch).
; (Ovax-Imgconvert base type)
;   Writes the raster "<base>.<type>" from the flattened "<base>.psd".

(define layers '())

(define (ovax-layer-file base index type)
  (string-append base "(Layer" (number->string index) ")." type))

(define (ovax-load-plot file type resolution)
  (if (string=? type "eps")
      (file-ps-load-setvals resolution 0 0 TRUE "1" 6 2 2))
  (car (gimp-file-load RUN-NONINTERACTIVE file file)))

(define (Ovax-Imgcreate base type listfile resolution)
  (load listfile)
  (let* ((first (ovax-load-plot (ovax-layer-file base 0 type) type resolution))
         (image first)
         (count (length layers))
         (index 0))
    (gimp-image-undo-disable image)
    ; The first plot's layer becomes the white background below all plots.
    (let ((background (car (gimp-image-get-active-layer image))))
      (gimp-item-set-name background "Background")
      (gimp-context-set-background '(255 255 255))
      (gimp-drawable-fill background FILL-BACKGROUND))
    (while (< index count)
      (let* ((file (ovax-layer-file base index type))
             (layer (car (gimp-file-load-layer RUN-NONINTERACTIVE image file))))
        (gimp-image-insert-layer image layer 0 0)
        (gimp-item-set-name layer (list-ref layers index))
        (if (= (car (gimp-drawable-has-alpha layer)) FALSE)
            (gimp-layer-add-alpha layer))
        (plug-in-colortoalpha RUN-NONINTERACTIVE image layer '(255 255 255)))
      (set! index (+ index 1)))
    (let ((psd (string-append base ".psd")))
      (file-psd-save RUN-NONINTERACTIVE image (car (gimp-image-get-active-drawable image)) psd psd 0 0))
    (gimp-image-delete image)))

(define (Ovax-Imgconvert base type)
  (let* ((psd (string-append base ".psd"))
         (image (car (gimp-file-load RUN-NONINTERACTIVE psd psd)))
         (raster (string-append base "." type))
         (flat (car (gimp-image-flatten image))))
    (gimp-file-save RUN-NONINTERACTIVE image flat raster raster)
    (gimp-image-delete image)))
