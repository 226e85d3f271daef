-- Form profiles get a local unique id; the box registration row is created.
alter table formProfiles add column localUid text;;
insert into boxinfo (id, dealerId, boxId, boxHwSwId, metadata_version, box_cash_code,activationDt) values (0, 0, 0, 0, 1, 643, '01.01.2014');;
