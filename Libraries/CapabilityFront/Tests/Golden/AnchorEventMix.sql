-- folder (1 values)
WITH anchor_buckets AS (
    SELECT f.anchor_path AS anchor_path, e.bucket_epoch AS bucket_epoch,
        SUM(e.events) AS events, SUM(e.writes) AS writes,
        SUM(e.renames) AS renames, SUM(e.bytes_written) AS bytes_written
    FROM folder_events e JOIN folders f ON f.id = e.folder_id
    WHERE e.bucket_epoch <= 1700010000 AND e.folder_id IN (SELECT id FROM folders WHERE path = ?)
    GROUP BY f.anchor_path, e.bucket_epoch
)
SELECT anchor_path,
    SUM(events) AS em_events, SUM(renames) AS em_renames, SUM(bytes_written) AS em_bytes,
    SUM(CASE WHEN writes > 0 THEN 1 ELSE 0 END) AS em_write_buckets,
    SUM(CASE WHEN writes > 0 AND bytes_written = 0 THEN 1 ELSE 0 END) AS em_zero_byte_write_buckets
FROM anchor_buckets GROUP BY anchor_path
-- anchor (1 values)
WITH anchor_buckets AS (
    SELECT f.anchor_path AS anchor_path, e.bucket_epoch AS bucket_epoch,
        SUM(e.events) AS events, SUM(e.writes) AS writes,
        SUM(e.renames) AS renames, SUM(e.bytes_written) AS bytes_written
    FROM folder_events e JOIN folders f ON f.id = e.folder_id
    WHERE e.bucket_epoch <= 1700010000 AND e.folder_id IN (SELECT id FROM folders WHERE anchor_path = ?)
    GROUP BY f.anchor_path, e.bucket_epoch
)
SELECT anchor_path,
    SUM(events) AS em_events, SUM(renames) AS em_renames, SUM(bytes_written) AS em_bytes,
    SUM(CASE WHEN writes > 0 THEN 1 ELSE 0 END) AS em_write_buckets,
    SUM(CASE WHEN writes > 0 AND bytes_written = 0 THEN 1 ELSE 0 END) AS em_zero_byte_write_buckets
FROM anchor_buckets GROUP BY anchor_path
-- all (0 values)
WITH anchor_buckets AS (
    SELECT f.anchor_path AS anchor_path, e.bucket_epoch AS bucket_epoch,
        SUM(e.events) AS events, SUM(e.writes) AS writes,
        SUM(e.renames) AS renames, SUM(e.bytes_written) AS bytes_written
    FROM folder_events e JOIN folders f ON f.id = e.folder_id
    WHERE e.bucket_epoch <= 1700010000
    GROUP BY f.anchor_path, e.bucket_epoch
)
SELECT anchor_path,
    SUM(events) AS em_events, SUM(renames) AS em_renames, SUM(bytes_written) AS em_bytes,
    SUM(CASE WHEN writes > 0 THEN 1 ELSE 0 END) AS em_write_buckets,
    SUM(CASE WHEN writes > 0 AND bytes_written = 0 THEN 1 ELSE 0 END) AS em_zero_byte_write_buckets
FROM anchor_buckets GROUP BY anchor_path
