-- Form profiles get their replacing profile, form profile items their flags.
alter table formProfiles add column changeProfileId integer;;
alter table formProfileItems add column flags integer;;
update boxinfo set metadata_version = 4;;
