-- Year database: reference rows shipped with every new year database.
-- Sub-elements, fontes, the extra-budget deposit code, the accounting events
-- and the standard accounting-event rules, and the LDO rows the planning
-- annexes expect. The control row (TBNOTAS) is written by the program when it
-- creates the database. The large federal lists (PCASP chart, STN revenue
-- codes, STN sub-elements, MSC templates, the full fonte lists) come from
-- the reference scripts shipped beside the program.
-- Runs after the foreign keys exist.

-- Sub-elements of the expense elements (three-character codes).
INSERT INTO TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO) VALUES ('40', '099', 'SEM SUBELEMENTO');
INSERT INTO TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO) VALUES ('08', '000', 'SALÁRIO-FAMÍLIA');
INSERT INTO TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO) VALUES ('11', '100', 'LICENÇA SAÚDE');
INSERT INTO TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO) VALUES ('11', '101', 'SALÁRIO MATERNIDADE');
INSERT INTO TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO) VALUES ('08', '102', 'AUXÍLIO-RECLUSÃO');

-- Fontes of the 2019-2021 edition (VERSAO 2) added to the federal list,
-- with the judicial-deposit fontes kept apart (ATIVA 'T').
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('150', 'Receitas de Impostos e de Transferência de Impostos - Educação - Remuneração de Depósitos Bancários', '2019-01-08', 'Quintaleva', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('961', 'Recursos de depósitos judiciais – Lides das quais o ente faz parte', '2019-01-08', 'Quintaleva', 'T', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('962', 'Recursos de depósitos judiciais – Lides das quais o ente não faz parte', '2019-01-08', 'Quintaleva', 'T', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('991', 'Cessão Onerosa do Bônus de Assinatura do Pré-Sal', '2019-11-26', 'IMPO', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('992', 'Auxílio Financeiro da União aos Municípios (Saúde e A.Social)-inciso I do Art. 5º da LC nº 173/2020', '2020-01-01', 'Quintaleva', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('993', 'Recursos Emergenciais da Cultura - Lei Aldir Blanc', '2020-01-01', 'Quintaleva', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('199', 'Recursos Oriundos de Precatórios do Fundef', '2021-01-01', 'Quintaleva', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('118', 'Transferências do FUNDEB 70% – Complementação da União - VAAT', '2021-01-01', 'Quintaleva', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('119', 'Transferências do FUNDEB 30% – Complementação da União - VAAT', '2021-01-01', 'Quintaleva', 'S', 2);

-- Fontes of the 2019-2021 edition (VERSAO 2) whose descriptions were revised;
-- the rest of that edition comes from its reference script.
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('112', 'Transferências do FUNDEB - Impostos 70%', NULL, 'IMPO', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('113', 'Transferências do FUNDEB - Impostos 30%', NULL, 'IMPO', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('114', 'Transferências do FUNDEB 70% – Complementação da União - VAAF', NULL, 'IMPO', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('115', 'Transferências do FUNDEB 30% – Complementação da União - VAAF', NULL, 'IMPO', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('125', 'Transferências de Convênios ou de Contratos de Repasse vinculados à Educação', NULL, 'IMPO', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('140', 'Royalties do Petróleo Vinculados à Educação', NULL, 'IMPO', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('190', 'Outros Recursos Vinculados à Educação', NULL, 'IMPO', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('212', 'Transferências Fundo a Fundo de Recursos do SUS provenientes dos Governos Municipais', NULL, 'IMPO', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('214', 'Transferências Fundo a Fundo Recursos SUS provenientes Gov. Fed.-Bloc. Manut.Ações Serv. Púb. Saúde', NULL, 'IMPO', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('215', 'Transferências Fundo a Fundo Recursos SUS provenientes Gov. Fed.-Bloc. Estrut.Rede Serv. Púb. Saúde', NULL, 'IMPO', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('220', 'Transferências de Convênios ou de Contratos de Repasse vinculados à Saúde', NULL, 'IMPO', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('240', 'Royalties do Petróleo vinculados à Saúde', NULL, 'IMPO', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('290', 'Outros Recursos Vinculados à Saúde', NULL, 'IMPO', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('410', 'Recursos vinculados ao RPPS - Fundo em Capitalização (Plano Previdenciário)', NULL, 'IMPO', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('420', 'Recursos vinculados ao RPPS - Fundo em Repartição (Plano Financeiro)', NULL, 'IMPO', 'S', 2);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('990', 'Outros Recursos Vinculados', NULL, 'IMPO', 'S', 2);

-- Fontes of the 2022 edition (VERSAO 3) added to the federal list.
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('575', 'Outras Transferências de Convênios e Instrumentos Congêneres vinculados à Educaçã', '2022-01-01', 'Quintaleva', 'S', 3);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('576', 'Transferências de Recursos dos Estados para programas de educação', '2022-01-01', 'Quintaleva', 'S', 3);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('636', 'Outras Transferências de Convênios e Instrumentos Congêneres vinculados à Saúde', '2022-01-01', 'Quintaleva', 'S', 3);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('661', 'Transferência de Recursos dos Fundos Estaduais de Assistência Social', '2022-01-01', 'Quintaleva', 'S', 3);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('708', 'Transferência da União Referente à Compensação Financeira de Recursos Minerais', '2022-01-01', 'Quintaleva', 'S', 3);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('709', 'Transferência da União referente à Compensação Financeira de Recursos Hídricos', '2022-01-01', 'Quintaleva', 'S', 3);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('710', 'Transferência Especial dos Estados', '2022-01-01', 'Quintaleva', 'S', 3);
INSERT INTO TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO) VALUES ('761', 'Recursos vinculados ao Fundo de Combate e Erradicação da Pobreza', '2022-01-01', 'Quintaleva', 'S', 3);

-- Extra-budget code for deposits.
INSERT INTO TBRECDESP_EXTRA (CODIGO, DESCR, TIPO) VALUES ('10000016', 'Depósitos', 1);
-- The same deposits paid out: a withholding account needs both codes.
INSERT INTO TBRECDESP_EXTRA (CODIGO, DESCR, TIPO) VALUES ('10000016', 'Depósitos', 2);

-- LDO annex 6: two rows of group 1 that the annex layout expects.
INSERT INTO TBLDO (RELATORIO, SEQUENCIA, GRUPO, VALOR01, VALOR02, VALOR03) VALUES (6, 3, 1, 0.00, 0.00, 0.00);
INSERT INTO TBLDO (RELATORIO, SEQUENCIA, GRUPO, VALOR01, VALOR02, VALOR03) VALUES (6, 4, 1, 0.00, 0.00, 0.00);

-- Accounting events read by the journal engine.
INSERT INTO TBEVENTO (CODIGO, DESCRICAO) VALUES (2, 'Receita Orçamentária');
INSERT INTO TBEVENTO (CODIGO, DESCRICAO) VALUES (7, 'Inscrição de Restos a Pagar Processados');
INSERT INTO TBEVENTO (CODIGO, DESCRICAO) VALUES (8, 'Inscrição de Restos a Pagar Não Processados');
INSERT INTO TBEVENTO (CODIGO, DESCRICAO) VALUES (9, 'Cancelamento de Restos a Pagar Processados');
INSERT INTO TBEVENTO (CODIGO, DESCRICAO) VALUES (10, 'Cancelamento de Restos a Pagar Não Processados');
INSERT INTO TBEVENTO (CODIGO, DESCRICAO) VALUES (21, 'Pagamento de Restos a Pagar Processados');
INSERT INTO TBEVENTO (CODIGO, DESCRICAO) VALUES (22, 'Pagamento de Restos a Pagar Não Processados');
INSERT INTO TBEVENTO (CODIGO, DESCRICAO) VALUES (23, 'Inscrição em Restos a Pagar Processados do Exercício');
INSERT INTO TBEVENTO (CODIGO, DESCRICAO) VALUES (24, 'Inscrição em Restos a Pagar Não Processados do Exercício');
INSERT INTO TBEVENTO (CODIGO, DESCRICAO) VALUES (25, 'Liquidação de Restos a Pagar');

-- PCASP accounts named by the standard rules below, so that the rules can be
-- stored before the full chart is loaded. Each is added only when missing:
-- a chart loaded earlier keeps its own rows, and a later chart reload
-- replaces the whole table.
INSERT INTO TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, TIPO_CC, ATRIBUTO_SF, ANO_CRIACAO, RPPS, STATUS)
  SELECT '111110200', 'CONTA ÚNICA', 'Compreende/Registra os valores da Conta Única, exceto RPPS.', 'S', 'D', NULL, 'F', '2023', 'N', 'A' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM TBCONTABIL_PCASP WHERE CODIGO = '111110200');
INSERT INTO TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, TIPO_CC, ATRIBUTO_SF, ANO_CRIACAO, RPPS, STATUS)
  SELECT '112510105', 'DÍVIDA ATIVA DO IPTU', 'Registra os valores relativos a créditos a receber, inscritos em dívida ativa, decorrentes da cobrança do Imposto sobre a Propriedade Predial e Territorial Urbana.', 'S', 'D', NULL, 'P', '2023', 'N', 'A' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM TBCONTABIL_PCASP WHERE CODIGO = '112510105');
INSERT INTO TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, TIPO_CC, ATRIBUTO_SF, ANO_CRIACAO, RPPS, STATUS)
  SELECT '112510107', 'DÍVIDA ATIVA DO ISS', 'Registra os valores relativos a créditos a receber, inscritos em dívida ativa, decorrentes da cobrança do Imposto Sobre Serviços de Qualquer Natureza.', 'S', 'D', NULL, 'P', '2023', 'N', 'A' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM TBCONTABIL_PCASP WHERE CODIGO = '112510107');
INSERT INTO TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, TIPO_CC, ATRIBUTO_SF, ANO_CRIACAO, RPPS, STATUS)
  SELECT '121140301', 'EMPRÉSTIMOS CONCEDIDOS', 'Registra ao créditos a receber provenientes de empréstimos concedidos por autorizações legais ou vinculações a contratos e acordos.', 'S', 'D', NULL, 'P', '2023', 'N', 'A' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM TBCONTABIL_PCASP WHERE CODIGO = '121140301');
INSERT INTO TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, TIPO_CC, ATRIBUTO_SF, ANO_CRIACAO, RPPS, STATUS)
  SELECT '121140302', 'JUROS E ENCARGOS SOBRE EMPRÉSTIMOS CONCEDIDOS A RECEBER', 'Registra o somatório dos valores dos Juros e Encargos sobre Empréstimos a Receber.', 'S', 'D', NULL, 'P', '2023', 'N', 'A' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM TBCONTABIL_PCASP WHERE CODIGO = '121140302');
INSERT INTO TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, TIPO_CC, ATRIBUTO_SF, ANO_CRIACAO, RPPS, STATUS)
  SELECT '121150400', 'DÍVIDA ATIVA TRIBUTÁRIA', 'Compreende/Registra os valores dos créditos de dívida ativa tributária inscritos, realizáveis após os doze meses seguintes a data de publicação dos demonstrativos contábeis.', 'S', 'D', NULL, 'P', '2023', 'N', 'A' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM TBCONTABIL_PCASP WHERE CODIGO = '121150400');
INSERT INTO TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, TIPO_CC, ATRIBUTO_SF, ANO_CRIACAO, RPPS, STATUS)
  SELECT '211110101', 'SALÁRIOS, REMUNERAÇÕES E BENEFÍCIOS', 'Registra as obrigações referentes a salários ou remunerações, bem como benefícios aos quais o empregado ou servidor tenha direito.', 'S', 'C', NULL, 'X', '2023', 'N', 'A' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM TBCONTABIL_PCASP WHERE CODIGO = '211110101');
INSERT INTO TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, TIPO_CC, ATRIBUTO_SF, ANO_CRIACAO, RPPS, STATUS)
  SELECT '213110199', 'DEMAIS FORNECEDORES A PAGAR', 'Registra os valores de demais fornecedores a pagar, nos termos do art.29, inciso III da LC 101/2000.', 'S', 'C', NULL, 'X', '2023', 'N', 'A' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM TBCONTABIL_PCASP WHERE CODIGO = '213110199');
INSERT INTO TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, TIPO_CC, ATRIBUTO_SF, ANO_CRIACAO, RPPS, STATUS)
  SELECT '311210101', 'VENCIMENTOS E SALARIOS', 'Registra as variações patrimoniais diminutivas realizadas com vencimentos e salários do pessoal civil regidos pelo regime geral da previdência social.', 'S', 'D', NULL, NULL, '2023', 'N', 'A' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM TBCONTABIL_PCASP WHERE CODIGO = '311210101');
INSERT INTO TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, TIPO_CC, ATRIBUTO_SF, ANO_CRIACAO, RPPS, STATUS)
  SELECT '329111201', 'SALARIO FAMILIA - ATIVO PESSOAL CIVIL', 'Registra o valor das variações patrimoniais diminutivas com salário-família - ativo pessoal civil.', 'S', 'D', NULL, NULL, '2023', 'N', 'A' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM TBCONTABIL_PCASP WHERE CODIGO = '329111201');
INSERT INTO TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, TIPO_CC, ATRIBUTO_SF, ANO_CRIACAO, RPPS, STATUS)
  SELECT '332311100', 'SERVIÇOS RELACIONADOS A TECNOLOGIA DA INFORMAÇÃO', 'Compreende/Registra as variações patrimoniais diminutivas provenientes da utilização de serviços de processamento de dados prestados por empresas especializadas na área de informática; atualização e adaptação de programas de processamento de dados; suporte técnico, revisão, correção de problemas operacionais, análise p/acrescentar novas funções, hospedagem de sistemas e outros.', 'S', 'D', NULL, NULL, '2023', 'N', 'A' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM TBCONTABIL_PCASP WHERE CODIGO = '332311100');
INSERT INTO TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, TIPO_CC, ATRIBUTO_SF, ANO_CRIACAO, RPPS, STATUS)
  SELECT '445110000', 'REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS - CONSOLIDAÇÃO', 'Compreende/Registra a variação patrimonial aumentativa decorrente da remuneração dos depósitos bancários do ente existentes no agente financeiro. Compreende os saldos que não serão excluídos nos demonstrativos consolidados do orçamento fiscal e da seguridade social (OFSS).', 'S', 'C', NULL, NULL, '2023', 'N', 'A' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM TBCONTABIL_PCASP WHERE CODIGO = '445110000');
INSERT INTO TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, TIPO_CC, ATRIBUTO_SF, ANO_CRIACAO, RPPS, STATUS)
  SELECT '445210000', 'REMUNERAÇÃO DE APLICAÇÕES FINANCEIRAS - CONSOLIDAÇÃO', 'Compreende/Registra a variação patrimonial aumentativa proveniente da remuneração de depósitos bancários, recursos oriundos de aplicações de entidades da administração pública no mercado financeiro, autorizadas por lei, em caderneta de poupança, fundo de investimento, contas remuneradas e outros. Compreende os saldos que não serão excluídos nos demonstrativos consolidados do orçamento fiscal e da seguridade social (OFSS).', 'S', 'C', NULL, NULL, '2023', 'N', 'A' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM TBCONTABIL_PCASP WHERE CODIGO = '445210000');

-- Standard accounting-event rules (event 2: budget revenue by revenue-code
-- prefix; event 25: liquidation of restos a pagar by expense element).
-- Account 111110200 stands for the bank account of the movement.
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (223, 25, '332311100', '213110199', '40', 'S', '2018-05-22', 'IMPO');
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (224, 2, '111110200', '445110000', '1321', 'S', '2019-08-22', 'IMPO');
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (225, 2, '111110200', '445210000', '1321004', 'S', '2019-08-22', 'IMPO');
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (226, 2, '111110200', '445210000', '1321005', 'S', '2019-08-22', 'IMPO');
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (227, 2, '111110200', '112510105', '11180113', 'S', '2019-08-22', 'IMPO');
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (228, 2, '112510105', '121150400', '11180113', 'S', '2019-08-22', 'IMPO');
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (229, 2, '111110200', '112510105', '11180114', 'S', '2019-12-30', 'IMPO');
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (230, 2, '112510105', '121150400', '11180114', 'S', '2019-12-30', 'IMPO');
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (231, 2, '111110200', '112510107', '11180233', 'S', '2019-12-30', 'IMPO');
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (232, 2, '112510107', '121150400', '11180233', 'S', '2019-12-30', 'IMPO');
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (233, 2, '111110200', '112510107', '11180234', 'S', '2019-12-30', 'IMPO');
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (234, 2, '112510107', '121150400', '11180234', 'S', '2019-12-30', 'IMPO');
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (235, 25, '311210101', '211110101', '96', 'S', '2019-12-30', 'IMPO');
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (236, 25, '329111201', '213110199', '08', 'S', '2019-12-30', 'IMPO');
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (237, 25, '121140301', '213110199', '66', 'S', '2019-12-30', 'IMPO');
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (238, 2, '111110200', '121140301', '23000611', 'S', '2019-12-30', 'IMPO');
INSERT INTO TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, OPERADOR) VALUES (239, 2, '111110200', '121140302', '2300061', 'S', '2019-12-30', 'IMPO');

COMMIT;
