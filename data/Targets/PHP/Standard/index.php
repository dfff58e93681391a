<!DOCTYPE html>
<?php /* Entry page of the site; the site runtime reads the table dumps beside it. */ ?>
<html><head><link rel="stylesheet" href="style.css"></head><body></body></html>
