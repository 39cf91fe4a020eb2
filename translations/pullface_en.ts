<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>pf::AboutBox</name>
    <message>
        <source>Product: %1</source>
        <translation>Product: %1</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>Author: the Pullface developers</source>
        <translation>Author: the Pullface developers</translation>
    </message>
    <message>
        <source>Release date: %1</source>
        <translation>Release date: %1</translation>
    </message>
    <message>
        <source>Publisher: the Pullface project</source>
        <translation>Publisher: the Pullface project</translation>
    </message>
    <message>
        <source>Web site:</source>
        <translation>Web site:</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>Support:</translation>
    </message>
    <message>
        <source>Webmaster:</source>
        <translation>Webmaster:</translation>
    </message>
    <message>
        <source>Technical support:</source>
        <translation>Technical support:</translation>
    </message>
    <message>
        <source>Sales:</source>
        <translation>Sales:</translation>
    </message>
    <message>
        <source>Built-in sample picture:</source>
        <translation>Built-in sample picture:</translation>
    </message>
    <message>
        <source>Photo &apos;friends&apos; by Aitzol Berasategi, 2018, CC BY 4.0 (https://creativecommons.org/licenses/by/4.0/); cropped and scaled.</source>
        <translation>Photo &apos;friends&apos; by Aitzol Berasategi, 2018, CC BY 4.0 (https://creativecommons.org/licenses/by/4.0/); cropped and scaled.</translation>
    </message>
    <message>
        <source>Pullface is free software under the GNU General Public License, version 2 or later.</source>
        <translation>Pullface is free software under the GNU General Public License, version 2 or later.</translation>
    </message>
    <message>
        <source>Decoder sandbox: %1</source>
        <translation>Decoder sandbox: %1</translation>
    </message>
    <message>
        <source>About us</source>
        <translation>About us</translation>
    </message>
    <message>
        <source>Have fun with it!</source>
        <translation>Have fun with it!</translation>
    </message>
</context>
<context>
    <name>pf::Dialogs</name>
    <message>
        <source>JPEG quality (1 to 100):</source>
        <translation>JPEG quality (1 to 100):</translation>
    </message>
</context>
<context>
    <name>pf::EditCommands</name>
    <message>
        <source>Finding the faces</source>
        <translation>Finding the faces</translation>
    </message>
    <message>
        <source>No face was found in the picture. The one-click caricature needs a face looking at the camera, whole and not too small.</source>
        <translation>No face was found in the picture. The one-click caricature needs a face looking at the camera, whole and not too small.</translation>
    </message>
    <message>
        <source>1 face changed.</source>
        <translation>1 face changed.</translation>
    </message>
    <message>
        <source>%1 faces changed.</source>
        <translation>%1 faces changed.</translation>
    </message>
    <message>
        <source>The caricature changed no pixel: the face is too small for this strength.</source>
        <translation>The caricature changed no pixel: the face is too small for this strength.</translation>
    </message>
</context>
<context>
    <name>pf::Editor</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>An unexpected error occurred.</translation>
    </message>
    <message>
        <source>a picture</source>
        <translation>a picture</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>Pullface ended without saving the changes to %1 the last time it ran. They were kept at %2. Do you want to recover them?</source>
        <translation>Pullface ended without saving the changes to %1 the last time it ran. They were kept at %2. Do you want to recover them?</translation>
    </message>
    <message>
        <source>&amp;Recover</source>
        <translation>&amp;Recover</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Discard</translation>
    </message>
    <message>
        <source>The changes could not be recovered. Reason: %1</source>
        <translation>The changes could not be recovered. Reason: %1</translation>
    </message>
</context>
<context>
    <name>pf::FileCommands</name>
    <message>
        <source>All pictures (*.jpg *.jpeg *.bmp *.wmf *.emf *.gif *.png *.ico);;*.jpg (*.jpg);;*.jpeg (*.jpeg);;*.bmp (*.bmp);;*.wmf (*.wmf);;*.emf (*.emf);;*.gif (*.gif);;*.png (*.png);;All files (*)</source>
        <translation>All pictures (*.jpg *.jpeg *.bmp *.wmf *.emf *.gif *.png *.ico);;*.jpg (*.jpg);;*.jpeg (*.jpeg);;*.bmp (*.bmp);;*.wmf (*.wmf);;*.emf (*.emf);;*.gif (*.gif);;*.png (*.png);;All files (*)</translation>
    </message>
    <message>
        <source>Opening %1</source>
        <translation>Opening %1</translation>
    </message>
    <message>
        <source>Opening cancelled: the picture is as it was.</source>
        <translation>Opening cancelled: the picture is as it was.</translation>
    </message>
    <message>
        <source>Error in the input picture. %1</source>
        <translation>Error in the input picture. %1</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>&quot;%1&quot; already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>Saving %1</source>
        <translation>Saving %1</translation>
    </message>
    <message>
        <source>the picture</source>
        <translation>the picture</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>Do you want to save the changes to %1? They are lost if you don&apos;t save them.</source>
        <translation>Do you want to save the changes to %1? They are lost if you don&apos;t save them.</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t Save</source>
        <translation>&amp;Don&apos;t Save</translation>
    </message>
</context>
<context>
    <name>pf::Helpers</name>
    <message>
        <source>%1 stopped unexpectedly</source>
        <translation>%1 stopped unexpectedly</translation>
    </message>
    <message>
        <source>%1 did not find a file it was given</source>
        <translation>%1 did not find a file it was given</translation>
    </message>
    <message>
        <source>no %1 is set up on this computer</source>
        <translation>no %1 is set up on this computer</translation>
    </message>
    <message>
        <source>the %1 failed to start</source>
        <translation>the %1 failed to start</translation>
    </message>
    <message>
        <source>%1 may not read a file it was given</source>
        <translation>%1 may not read a file it was given</translation>
    </message>
    <message>
        <source>%1 ended with exit code %2</source>
        <translation>%1 ended with exit code %2</translation>
    </message>
    <message>
        <source>%1 is not installed (it comes with xdg-utils)</source>
        <translation>%1 is not installed (it comes with xdg-utils)</translation>
    </message>
    <message>
        <source>%1 could not be started (%2)</source>
        <translation>%1 could not be started (%2)</translation>
    </message>
    <message>
        <source>mail program</source>
        <translation>mail program</translation>
    </message>
</context>
<context>
    <name>pf::JobStatus</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Stop opening (Esc)</source>
        <translation>Stop opening (Esc)</translation>
    </message>
    <message>
        <source>Waiting for &quot;%1&quot; to finish...</source>
        <translation>Waiting for &quot;%1&quot; to finish...</translation>
    </message>
    <message>
        <source>%1...</source>
        <translation>%1...</translation>
    </message>
</context>
<context>
    <name>pf::Jobs</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>An unexpected error occurred.</translation>
    </message>
    <message>
        <source>bulge under a spherical dome</source>
        <translation>bulge under a spherical dome</translation>
    </message>
    <message>
        <source>pinch under a spherical dome</source>
        <translation>pinch under a spherical dome</translation>
    </message>
    <message>
        <source>stretch vertically</source>
        <translation>stretch vertically</translation>
    </message>
    <message>
        <source>squeeze vertically</source>
        <translation>squeeze vertically</translation>
    </message>
    <message>
        <source>stretch horizontally</source>
        <translation>stretch horizontally</translation>
    </message>
    <message>
        <source>squeeze horizontally</source>
        <translation>squeeze horizontally</translation>
    </message>
    <message>
        <source>twist clockwise</source>
        <translation>twist clockwise</translation>
    </message>
    <message>
        <source>twist anticlockwise</source>
        <translation>twist anticlockwise</translation>
    </message>
    <message>
        <source>push the picture along a stroke</source>
        <translation>push the picture along a stroke</translation>
    </message>
    <message>
        <source>pen drawing</source>
        <translation>pen drawing</translation>
    </message>
    <message>
        <source>pencil drawing</source>
        <translation>pencil drawing</translation>
    </message>
    <message>
        <source>remove red eyes and specks (3 x 3 median)</source>
        <translation>remove red eyes and specks (3 x 3 median)</translation>
    </message>
    <message>
        <source>one white eraser spot</source>
        <translation>one white eraser spot</translation>
    </message>
</context>
<context>
    <name>pf::MainWindow</name>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Picture size</source>
        <translation>Picture size</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Fit to window</source>
        <translation>Fit to window</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>One-click caricature</source>
        <translation>One-click caricature</translation>
    </message>
    <message>
        <source>Tools panel</source>
        <translation>Tools panel</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>F.A.Q.</source>
        <translation>F.A.Q.</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Select the crop area</source>
        <translation>Select the crop area</translation>
    </message>
    <message>
        <source>Crop to the selection</source>
        <translation>Crop to the selection</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>E-mail to a friend</source>
        <translation>E-mail to a friend</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>The language changes when Pullface starts again.</source>
        <translation>The language changes when Pullface starts again.</translation>
    </message>
    <message>
        <source>Closing once the work under way is done...</source>
        <translation>Closing once the work under way is done...</translation>
    </message>
</context>
<context>
    <name>pf::PictureSizeDialog</name>
    <message>
        <source>Please input a valid integer value.</source>
        <translation>Please input a valid integer value.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value.</source>
        <translation>&apos;%1&apos; is not a valid integer value.</translation>
    </message>
    <message>
        <source>Picture size</source>
        <translation>Picture size</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Keep aspect ratio</source>
        <translation>Keep aspect ratio</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>A picture of %1 x %2 pixels is too large: at most 32767 pixels a side and 256 megapixels.</source>
        <translation>A picture of %1 x %2 pixels is too large: at most 32767 pixels a side and 256 megapixels.</translation>
    </message>
    <message>
        <source>Resizing to %1 x %2</source>
        <translation>Resizing to %1 x %2</translation>
    </message>
</context>
<context>
    <name>pf::PrintMailCommands</name>
    <message>
        <source>Printing</source>
        <translation>Printing</translation>
    </message>
    <message>
        <source>The printer could not start the print job.</source>
        <translation>The printer could not start the print job.</translation>
    </message>
    <message>
        <source>The print job failed.</source>
        <translation>The print job failed.</translation>
    </message>
    <message>
        <source>Cannot create the folder &quot;%1&quot; for the mail attachment.</source>
        <translation>Cannot create the folder &quot;%1&quot; for the mail attachment.</translation>
    </message>
    <message>
        <source>Preparing the e-mail</source>
        <translation>Preparing the e-mail</translation>
    </message>
    <message>
        <source>Tell you a great software--Pullface.</source>
        <translation>Tell you a great software--Pullface.</translation>
    </message>
    <message>
        <source>Hello!</source>
        <translation>Hello!</translation>
    </message>
    <message>
        <source>It is a good software. The download link is folows:</source>
        <translation>It is a good software. The download link is folows:</translation>
    </message>
    <message>
        <source>Please try it. It would give you happiness!</source>
        <translation>Please try it. It would give you happiness!</translation>
    </message>
    <message>
        <source>Good luck!</source>
        <translation>Good luck!</translation>
    </message>
    <message>
        <source>The mail program could not be opened. The picture is saved as &quot;%1&quot;: attach it to a message by hand. Reason: %2.</source>
        <translation>The mail program could not be opened. The picture is saved as &quot;%1&quot;: attach it to a message by hand. Reason: %2.</translation>
    </message>
    <message>
        <source>web browser</source>
        <translation>web browser</translation>
    </message>
    <message>
        <source>The %1 &quot;%2&quot; could not be opened. Reason: %3.</source>
        <translation>The %1 &quot;%2&quot; could not be opened. Reason: %3.</translation>
    </message>
    <message>
        <source>web page</source>
        <translation>web page</translation>
    </message>
    <message>
        <source>F.A.Q. page</source>
        <translation>F.A.Q. page</translation>
    </message>
    <message>
        <source>Preparing the printer</source>
        <translation>Preparing the printer</translation>
    </message>
</context>
<context>
    <name>pf::Recovery</name>
    <message>
        <source>Cannot keep a recovery copy of the picture: not enough memory.</source>
        <translation>Cannot keep a recovery copy of the picture: not enough memory.</translation>
    </message>
    <message>
        <source>No recovery copy of the picture could be written. %1</source>
        <translation>No recovery copy of the picture could be written. %1</translation>
    </message>
</context>
<context>
    <name>pf::SelectionCommands</name>
    <message>
        <source>Nothing to paste: the clipboard holds no picture.</source>
        <translation>Nothing to paste: the clipboard holds no picture.</translation>
    </message>
</context>
<context>
    <name>pf::ToolsPanel</name>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Preparing the sketch tools</source>
        <translation>Preparing the sketch tools</translation>
    </message>
    <message>
        <source>Select the crop area </source>
        <translation>Select the crop area </translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>Pen pressure:</source>
        <translation>Pen pressure:</translation>
    </message>
    <message>
        <source>Pencil contrast:</source>
        <translation>Pencil contrast:</translation>
    </message>
    <message>
        <source>Eraser thickness:</source>
        <translation>Eraser thickness:</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>Caricature strength</source>
        <translation>Caricature strength</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>Expand</translation>
    </message>
    <message>
        <source>Shrink</source>
        <translation>Shrink</translation>
    </message>
    <message>
        <source>Twist right</source>
        <translation>Twist right</translation>
    </message>
    <message>
        <source>Twist left</source>
        <translation>Twist left</translation>
    </message>
    <message>
        <source>Smear</source>
        <translation>Smear</translation>
    </message>
    <message>
        <source>Pen drawing</source>
        <translation>Pen drawing</translation>
    </message>
    <message>
        <source>Pencil drawing</source>
        <translation>Pencil drawing</translation>
    </message>
    <message>
        <source>Remove red eye</source>
        <translation>Remove red eye</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>Spherical</source>
        <translation>Spherical</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>  == Follow-up drawing ==    </source>
        <translation>  == Follow-up drawing ==    </translation>
    </message>
    <message>
        <source>Distort</source>
        <translation>Distort</translation>
    </message>
    <message>
        <source>Spiral</source>
        <translation>Spiral</translation>
    </message>
    <message>
        <source>Sketch</source>
        <translation>Sketch</translation>
    </message>
    <message>
        <source>Caricature</source>
        <translation>Caricature</translation>
    </message>
    <message>
        <source>Find every face and exaggerate it in one click (Ctrl+K)</source>
        <translation>Find every face and exaggerate it in one click (Ctrl+K)</translation>
    </message>
</context>
<context>
    <name>pf::WorkArea</name>
    <message>
        <source>Make funny photo</source>
        <translation>Make funny photo</translation>
    </message>
    <message>
        <source>Click or Keep Down</source>
        <translation>Click or Keep Down</translation>
    </message>
    <message>
        <source>Keep Down and move</source>
        <translation>Keep Down and move</translation>
    </message>
</context>
</TS>
