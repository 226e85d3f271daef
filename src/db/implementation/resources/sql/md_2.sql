-- Form profiles get their options.
alter table formProfiles add column options integer;;
update boxinfo set metadata_version = 2;;
